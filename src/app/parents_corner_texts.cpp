// The parents' corner in the thirteen languages of the voice lines.
#include <array>

#include "app/parents_corner.h"

namespace Kinnoli {
namespace {

// Holds the corner's words for thirteen locales in one constant table and looks them up by locale
// code. CornerTextsFor walks the rows and hands out a reference into the table, falling back to
// the first row; CornerTextLocales lists the codes in the same order. Nothing is built or changed
// at run time, so a reference stays valid for the whole run.
struct Entry {
  // Compared as a whole and with regard to case: "pt-br" finds its row, while "pt-BR" or "pt" does
  // not.
  const char* code;
  // Filled by position, so two strings swapped in a row still compile and simply show up under the
  // wrong label.
  CornerTexts texts;
};

// title, kiosk, on, off, limit, minutes, playedToday, secondLanguage, none, privacy, ads, quit, gateTitle
constexpr std::array<Entry, 13> kTexts = {{
    {"en",
     {"Parents' corner", "Kiosk mode", "On", "Off", "Play time per day", "min", "Played today", "Second language",
      "None", "Privacy policy", "Ads policy", "Quit", "Parents' corner: type your birth year"}},
    {"id",
     {"Pojok orang tua", "Mode kios", "Aktif", "Mati", "Waktu main per hari", "mnt", "Main hari ini",
      "Bahasa kedua", "Tidak ada", "Kebijakan privasi", "Kebijakan iklan", "Keluar",
      "Pojok orang tua: ketik tahun lahir Anda"}},
    {"cmn",
     {"家长专区", "锁定模式", "开", "关", "每天游戏时间", "分钟", "今天已玩", "第二语言", "无", "隐私政策",
      "广告政策", "退出", "家长专区：请输入您的出生年份"}},
    {"es-419",
     {"Rincón de padres", "Modo quiosco", "Sí", "No", "Tiempo de juego al día", "min", "Jugado hoy",
      "Segundo idioma", "Ninguno", "Privacidad", "Anuncios", "Salir", "Rincón de padres: escribe tu año de nacimiento"}},
    {"ar",
     {"ركن الوالدين", "وضع القفل", "تشغيل", "إيقاف", "وقت اللعب يوميًا", "دقيقة", "اللعب اليوم", "لغة ثانية",
      "لا شيء", "سياسة الخصوصية", "سياسة الإعلانات", "خروج", "ركن الوالدين: اكتب سنة ميلادك"}},
    {"pt-br",
     {"Cantinho dos pais", "Modo quiosque", "Ligado", "Desligado", "Tempo de jogo por dia", "min", "Jogado hoje",
      "Segundo idioma", "Nenhum", "Privacidade", "Anúncios", "Sair", "Cantinho dos pais: digite seu ano de nascimento"}},
    {"ru",
     {"Уголок родителей", "Режим киоска", "Вкл.", "Выкл.", "Время игры в день", "мин", "Сегодня сыграно",
      "Второй язык", "Нет", "Конфиденциальность", "Реклама", "Выход", "Уголок родителей: введите год рождения"}},
    {"fr-fr",
     {"Coin des parents", "Mode kiosque", "Oui", "Non", "Temps de jeu par jour", "min", "Joué aujourd'hui",
      "Deuxième langue", "Aucune", "Confidentialité", "Publicité", "Quitter",
      "Coin des parents : tapez votre année de naissance"}},
    {"de",
     {"Elternecke", "Kiosk-Modus", "An", "Aus", "Spielzeit pro Tag", "Min.", "Heute gespielt", "Zweite Sprache",
      "Keine", "Datenschutz", "Werbung", "Beenden", "Elternecke: Geburtsjahr eingeben"}},
    {"it",
     {"Angolo dei genitori", "Modalità chiosco", "Sì", "No", "Tempo di gioco al giorno", "min", "Giocato oggi",
      "Seconda lingua", "Nessuna", "Privacy", "Pubblicità", "Esci", "Angolo dei genitori: scrivi l'anno di nascita"}},
    {"ja",
     {"保護者コーナー", "キオスクモード", "オン", "オフ", "1日のプレイ時間", "分", "今日のプレイ", "第二言語",
      "なし", "プライバシー", "広告", "終了", "保護者コーナー：生まれた年を入力"}},
    {"tr",
     {"Ebeveyn köşesi", "Kiosk modu", "Açık", "Kapalı", "Günlük oyun süresi", "dk", "Bugün oynanan", "İkinci dil",
      "Yok", "Gizlilik", "Reklamlar", "Çıkış", "Ebeveyn köşesi: doğum yılınızı yazın"}},
    {"hi",
     {"अभिभावक कोना", "कियोस्क मोड", "चालू", "बंद", "रोज़ खेलने का समय", "मिनट", "आज खेला", "दूसरी भाषा",
      "कोई नहीं", "गोपनीयता", "विज्ञापन", "बाहर निकलें", "अभिभावक कोना: अपना जन्म वर्ष लिखें"}},
}};

}  // namespace

const CornerTexts& CornerTextsFor(std::string_view localeCode) {
  // Relies on every row having a code. The array size must match the number of rows: one row too
  // many fails to compile, but one too few leaves an empty row whose null code must not be
  // compared.
  for (const Entry& e : kTexts)
    if (localeCode == e.code) return e.texts;
  // English has to stay the first row, because an unknown or empty code ends up here.
  return kTexts[0].texts;
}

// Copies the codes into strings of the caller's own, in table order with English first.
std::vector<std::string> CornerTextLocales() {
  std::vector<std::string> out;
  for (const Entry& e : kTexts) out.emplace_back(e.code);
  return out;
}

}  // namespace Kinnoli
