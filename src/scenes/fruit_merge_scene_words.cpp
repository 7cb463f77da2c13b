// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/fruit_merge_scene_words.h"

#include "platform/services/locale.h"

namespace Kinnoli::Scenes {
namespace {

// score, best, next, shake, change, clear, game over, retry, ranks 1 to 5
constexpr std::array<LocaleRow<FruitWords>, 13> kWords = {{
    {"en",
     {"SCORE", "BEST", "NEXT", "SHAKE", "CHANGE({0}/{1})", "CLEAR", "GAME OVER", "RETRY",
      {"1<size=30>ST</size>", "2<size=30>ND</size>", "3<size=30>RD</size>", "4<size=30>TH</size>",
       "5<size=30>TH</size>"}}},
    {"id",
     {"SKOR", "TERBAIK", "BERIKUTNYA", "GOYANG", "GANTI({0}/{1})", "BERSIHKAN", "SELESAI", "ULANGI",
      {"<size=30>KE-</size>1", "<size=30>KE-</size>2", "<size=30>KE-</size>3", "<size=30>KE-</size>4",
       "<size=30>KE-</size>5"}}},
    {"cmn",
     {"得分", "最高分", "下一个", "摇一摇", "换一换({0}/{1})", "清除", "游戏结束", "再来一次",
      {"第1名", "第2名", "第3名", "第4名", "第5名"}}},
    {"es-419",
     {"PUNTOS", "RÉCORD", "SIGUIENTE", "AGITAR", "CAMBIAR({0}/{1})", "LIMPIAR", "FIN DEL JUEGO", "OTRA VEZ",
      {"1<size=30>.º</size>", "2<size=30>.º</size>", "3<size=30>.º</size>", "4<size=30>.º</size>",
       "5<size=30>.º</size>"}}},
    // Arabic in reading order; the digits stay Western so the scores and counts read the same everywhere.
    {"ar",
     {"النتيجة", "الأفضل", "التالي", "هزّ", "تغيير ({0}/{1})", "مسح", "انتهت اللعبة", "مرة أخرى",
      {"الأول", "الثاني", "الثالث", "الرابع", "الخامس"}}},
    {"pt-br",
     {"PONTOS", "RECORDE", "PRÓXIMA", "SACUDIR", "TROCAR({0}/{1})", "LIMPAR", "FIM DE JOGO", "DE NOVO",
      {"1<size=30>º</size>", "2<size=30>º</size>", "3<size=30>º</size>", "4<size=30>º</size>",
       "5<size=30>º</size>"}}},
    {"ru",
     {"СЧЁТ", "РЕКОРД", "ДАЛЕЕ", "ВСТРЯХНУТЬ", "СМЕНИТЬ({0}/{1})", "ОЧИСТИТЬ", "ИГРА ОКОНЧЕНА", "ЕЩЁ РАЗ",
      {"1<size=30>-Е</size>", "2<size=30>-Е</size>", "3<size=30>-Е</size>", "4<size=30>-Е</size>",
       "5<size=30>-Е</size>"}}},
    {"fr-fr",
     {"SCORE", "RECORD", "SUIVANT", "SECOUER", "CHANGER({0}/{1})", "VIDER", "PARTIE FINIE", "REJOUER",
      {"1<size=30>ER</size>", "2<size=30>E</size>", "3<size=30>E</size>", "4<size=30>E</size>",
       "5<size=30>E</size>"}}},
    {"de",
     {"PUNKTE", "REKORD", "NÄCHSTE", "SCHÜTTELN", "TAUSCHEN({0}/{1})", "LEEREN", "SPIEL AUS", "NOCHMAL",
      {"1.", "2.", "3.", "4.", "5."}}},
    {"it",
     {"PUNTI", "RECORD", "PROSSIMO", "SCUOTI", "CAMBIA({0}/{1})", "SVUOTA", "FINE PARTITA", "RIPROVA",
      {"1<size=30>º</size>", "2<size=30>º</size>", "3<size=30>º</size>", "4<size=30>º</size>",
       "5<size=30>º</size>"}}},
    {"ja",
     {"スコア", "ベスト", "つぎ", "ゆらす", "かえる({0}/{1})", "けす", "ゲームオーバー", "もういちど",
      {"1<size=30>位</size>", "2<size=30>位</size>", "3<size=30>位</size>", "4<size=30>位</size>",
       "5<size=30>位</size>"}}},
    {"tr",
     {"PUAN", "EN İYİ", "SIRADAKİ", "SALLA", "DEĞİŞTİR({0}/{1})", "TEMİZLE", "OYUN BİTTİ", "TEKRAR",
      {"1.", "2.", "3.", "4.", "5."}}},
    {"hi",
     {"स्कोर", "सबसे अच्छा", "अगला", "हिलाओ", "बदलो({0}/{1})", "साफ़ करो", "खेल खत्म", "फिर से",
      {"पहला", "दूसरा", "तीसरा", "चौथा", "पाँचवाँ"}}},
}};

}  // namespace

const FruitWords& FruitWordsFor(std::string_view localeCode) { return WordsFor(kWords, localeCode); }

}  // namespace Kinnoli::Scenes
