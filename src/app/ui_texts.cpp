// SPDX-License-Identifier: GPL-3.0-or-later
// The words on screen in the thirteen languages of the voice lines.
#include "app/ui_texts.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/services/locale.h"

namespace Kinnoli {
namespace {

// Each entry in the order of UiTexts: the corner's words; language, grownUpsGate, adsGate, askGrownUp,
// pressAgain; music, voices, effects, low, medium, high, tapMode, games, gamesTitle, eraseAlbum,
// eraseQuestion, eraseYes, eraseNo.
constexpr std::array<LocaleRow<UiTexts>, 13> kTexts = {{
    {"en",
     {"Parents' corner", "Kiosk mode", "On", "Off", "Play time per day", "min", "Played today", "Second language",
      "None", "Privacy policy", "Ads policy", "Quit", "Parents' corner: type your birth year",
      "Language", "Grown-ups only: type your birth year", "Ads policy: type your birth year",
      "Please ask a grown-up", "Press again to leave",
      "Music", "Voices", "Sounds", "Low", "Medium", "High", "Tap to move", "Games", "Games in the menu",
      "Erase album", "Erase every sticker in the album?", "Erase", "Keep"}},
    {"id",
     {"Pojok orang tua", "Mode kios", "Aktif", "Mati", "Waktu main per hari", "mnt", "Main hari ini",
      "Bahasa kedua", "Tidak ada", "Kebijakan privasi", "Kebijakan iklan", "Keluar",
      "Pojok orang tua: ketik tahun lahir Anda",
      "Bahasa", "Khusus orang dewasa: ketik tahun lahir Anda", "Kebijakan iklan: ketik tahun lahir Anda",
      "Minta bantuan orang dewasa", "Tekan lagi untuk keluar",
      "Musik", "Suara", "Efek suara", "Pelan", "Sedang", "Keras", "Ketuk untuk memindah", "Permainan",
      "Permainan di menu", "Hapus album", "Hapus semua stiker di album?", "Hapus", "Simpan"}},
    {"cmn",
     {"家长专区", "锁定模式", "开", "关", "每天游戏时间", "分钟", "今天已玩", "第二语言", "无", "隐私政策",
      "广告政策", "退出", "家长专区：请输入您的出生年份",
      "语言", "仅限成人：请输入您的出生年份", "广告政策：请输入您的出生年份", "请找大人帮忙", "再按一次退出",
      "音乐", "语音", "音效", "低", "中", "高", "点按移动", "游戏", "菜单中的游戏", "清空贴纸册",
      "删除贴纸册里的所有贴纸吗？", "删除", "保留"}},
    {"es-419",
     {"Rincón de padres", "Modo quiosco", "Sí", "No", "Tiempo de juego al día", "min", "Jugado hoy",
      "Segundo idioma", "Ninguno", "Privacidad", "Anuncios", "Salir", "Rincón de padres: escribe tu año de nacimiento",
      "Idioma", "Solo adultos: escribe tu año de nacimiento", "Anuncios: escribe tu año de nacimiento",
      "Pide ayuda a un adulto", "Pulsa otra vez para salir",
      "Música", "Voces", "Efectos", "Bajo", "Medio", "Alto", "Tocar para mover", "Juegos", "Juegos del menú",
      "Borrar álbum", "¿Borrar todas las pegatinas del álbum?", "Borrar", "Conservar"}},
    {"ar",
     {"ركن الوالدين", "وضع القفل", "تشغيل", "إيقاف", "وقت اللعب يوميًا", "دقيقة", "اللعب اليوم", "لغة ثانية",
      "لا شيء", "سياسة الخصوصية", "سياسة الإعلانات", "خروج", "ركن الوالدين: اكتب سنة ميلادك",
      "اللغة", "للكبار فقط: اكتب سنة ميلادك", "سياسة الإعلانات: اكتب سنة ميلادك", "من فضلك اطلب من شخص كبير",
      "اضغط مرة أخرى للخروج",
      "الموسيقى", "الأصوات", "المؤثرات", "منخفض", "متوسط", "مرتفع", "انقر للتحريك", "الألعاب",
      "الألعاب في القائمة", "مسح الألبوم", "هل تريد مسح كل الملصقات في الألبوم؟", "مسح", "إبقاء"}},
    {"pt-br",
     {"Cantinho dos pais", "Modo quiosque", "Ligado", "Desligado", "Tempo de jogo por dia", "min", "Jogado hoje",
      "Segundo idioma", "Nenhum", "Privacidade", "Anúncios", "Sair", "Cantinho dos pais: digite seu ano de nascimento",
      "Idioma", "Só para adultos: digite seu ano de nascimento", "Anúncios: digite seu ano de nascimento",
      "Peça a um adulto", "Aperte de novo para sair",
      "Música", "Vozes", "Efeitos", "Baixo", "Médio", "Alto", "Tocar para mover", "Jogos", "Jogos no menu",
      "Apagar álbum", "Apagar todas as figurinhas do álbum?", "Apagar", "Manter"}},
    {"ru",
     {"Уголок родителей", "Режим киоска", "Вкл.", "Выкл.", "Время игры в день", "мин", "Сегодня сыграно",
      "Второй язык", "Нет", "Конфиденциальность", "Реклама", "Выход", "Уголок родителей: введите год рождения",
      "Язык", "Только для взрослых: введите год рождения", "Реклама: введите год рождения", "Попроси взрослого",
      "Нажми ещё раз, чтобы выйти",
      "Музыка", "Голоса", "Эффекты", "Тихо", "Средне", "Громко", "Перенос касанием", "Игры", "Игры в меню",
      "Очистить альбом", "Удалить все наклейки из альбома?", "Удалить", "Оставить"}},
    {"fr-fr",
     {"Coin des parents", "Mode kiosque", "Oui", "Non", "Temps de jeu par jour", "min", "Joué aujourd'hui",
      "Deuxième langue", "Aucune", "Confidentialité", "Publicité", "Quitter",
      "Coin des parents : tapez votre année de naissance",
      "Langue", "Réservé aux adultes : tapez votre année de naissance", "Publicité : tapez votre année de naissance",
      "Demande à un adulte", "Appuie encore pour quitter",
      "Musique", "Voix", "Effets", "Bas", "Moyen", "Fort", "Toucher pour déplacer", "Jeux", "Jeux du menu",
      "Effacer l'album", "Effacer tous les autocollants de l'album ?", "Effacer", "Garder"}},
    {"de",
     {"Elternecke", "Kiosk-Modus", "An", "Aus", "Spielzeit pro Tag", "Min.", "Heute gespielt", "Zweite Sprache",
      "Keine", "Datenschutz", "Werbung", "Beenden", "Elternecke: Geburtsjahr eingeben",
      "Sprache", "Nur für Erwachsene: Geburtsjahr eingeben", "Werbung: Geburtsjahr eingeben",
      "Bitte frag einen Erwachsenen", "Nochmal drücken zum Beenden",
      "Musik", "Stimmen", "Geräusche", "Leise", "Mittel", "Laut", "Tippen statt ziehen", "Spiele", "Spiele im Menü",
      "Album löschen", "Alle Sticker im Album löschen?", "Löschen", "Behalten"}},
    {"it",
     {"Angolo dei genitori", "Modalità chiosco", "Sì", "No", "Tempo di gioco al giorno", "min", "Giocato oggi",
      "Seconda lingua", "Nessuna", "Privacy", "Pubblicità", "Esci", "Angolo dei genitori: scrivi l'anno di nascita",
      "Lingua", "Solo per adulti: scrivi l'anno di nascita", "Pubblicità: scrivi l'anno di nascita",
      "Chiedi a un adulto", "Premi di nuovo per uscire",
      "Musica", "Voci", "Effetti", "Basso", "Medio", "Alto", "Tocca per spostare", "Giochi", "Giochi nel menu",
      "Cancella album", "Cancellare tutti gli adesivi dell'album?", "Cancella", "Tieni"}},
    {"ja",
     {"保護者コーナー", "キオスクモード", "オン", "オフ", "1日のプレイ時間", "分", "今日のプレイ", "第二言語",
      "なし", "プライバシー", "広告", "終了", "保護者コーナー：生まれた年を入力",
      "言語", "大人の方へ：生まれた年を入力", "広告：生まれた年を入力", "大人の人を呼んでね", "もう一度押すと終了",
      "音楽", "声", "効果音", "小", "中", "大", "タップで移動", "ゲーム", "メニューのゲーム", "アルバムを消す",
      "アルバムのシールをすべて消しますか？", "消す", "残す"}},
    {"tr",
     {"Ebeveyn köşesi", "Kiosk modu", "Açık", "Kapalı", "Günlük oyun süresi", "dk", "Bugün oynanan", "İkinci dil",
      "Yok", "Gizlilik", "Reklamlar", "Çıkış", "Ebeveyn köşesi: doğum yılınızı yazın",
      "Dil", "Yalnızca yetişkinler: doğum yılınızı yazın", "Reklamlar: doğum yılınızı yazın",
      "Lütfen bir büyüğüne sor", "Çıkmak için tekrar bas",
      "Müzik", "Sesler", "Efektler", "Düşük", "Orta", "Yüksek", "Dokunarak taşı", "Oyunlar", "Menüdeki oyunlar",
      "Albümü sil", "Albümdeki tüm çıkartmalar silinsin mi?", "Sil", "Sakla"}},
    {"hi",
     {"अभिभावक कोना", "कियोस्क मोड", "चालू", "बंद", "रोज़ खेलने का समय", "मिनट", "आज खेला", "दूसरी भाषा",
      "कोई नहीं", "गोपनीयता", "विज्ञापन", "बाहर निकलें", "अभिभावक कोना: अपना जन्म वर्ष लिखें",
      "भाषा", "केवल बड़ों के लिए: अपना जन्म वर्ष लिखें", "विज्ञापन: अपना जन्म वर्ष लिखें", "कृपया किसी बड़े से पूछें",
      "बाहर जाने के लिए फिर दबाएँ",
      "संगीत", "आवाज़ें", "ध्वनि प्रभाव", "धीमा", "मध्यम", "तेज़", "छूकर हिलाएँ", "खेल", "मेनू के खेल",
      "एल्बम मिटाएँ", "एल्बम के सभी स्टिकर मिटाएँ?", "मिटाएँ", "रखें"}},
}};

}  // namespace

const UiTexts& UiTextsFor(std::string_view localeCode) { return WordsFor(kTexts, localeCode); }

const UiTexts& SelectedUiTexts() { return UiTextsFor(Localization::Selected().code); }

std::vector<std::string> UiTextLocales() {
  std::vector<std::string> out;
  for (const auto& row : kTexts) out.emplace_back(row.code);
  return out;
}

void FitText(Text& label, const std::string& words, float fontSize, float width) {
  // Widths per letter of the label font, in line heights: wide for Chinese and Japanese, narrow for
  // joined scripts. An estimate is enough: it only has to keep a long word inside its tile.
  float em = 0;
  for (size_t i = 0; i < words.size();) {
    const unsigned char c = static_cast<unsigned char>(words[i]);
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    std::uint32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
    for (size_t k = 1; k < n && i + k < words.size(); ++k) cp = cp << 6 | (static_cast<unsigned char>(words[i + k]) & 0x3F);
    i += n;
    if ((cp >= 0x2E80 && cp < 0xA000) || (cp >= 0xFF00 && cp < 0xFF61)) em += 1.0f;
    else if (cp >= 0x0600 && cp < 0x0700) em += 0.5f;
    else if (cp >= 0x0900 && cp < 0x0980) em += 0.5f;
    else if (cp == ' ') em += 0.35f;
    else em += 0.64f;
  }
  label.text = words;
  label.fontSize = em * fontSize > width && em > 0 ? width / em : fontSize;
  label.size = {std::min(width, em * fontSize), label.fontSize};
}

void LocalizedText::OnCreate() {
  Apply();
  Ref<LocalizedText> self(this);
  Localization::AddSelectionListener(
      [self] {
        if (self) self->Apply();
      },
      Life());
}

void LocalizedText::Apply() {
  if (!text || !words) return;
  const std::string shown = SelectedUiTexts().*words;
  if (width > 0) FitText(*text, shown, fontSize, width);
  else text->text = shown;
}

}  // namespace Kinnoli
