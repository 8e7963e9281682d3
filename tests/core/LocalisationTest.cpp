/*
 * Checks the translation table, the lookup of a text by id and language index, and the choice of a
 * language from a device locale tag. The table tests read rows through Row and Columns and decode
 * the UTF-8 text where single characters matter, so they can check scripts, punctuation and exact
 * wording. The lookup tests go through Tool::GetLanguageStr, which takes the language as an
 * argument or reads it from the player data in DataManager. That singleton and the locale override
 * are shared state, so the tests that change them put them back at the end.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Locale.h"
#include "game/core/DataManager.h"
#include "game/core/GetSystemLanguageWrapper.h"
#include "game/core/Language.h"
#include "game/core/LanguageTable.h"
#include "game/core/Tool.h"

namespace {

using glintora::Class_LanguageTable;
using glintora::Language;
using glintora::LanguageTable;
using glintora::Tool;

// The twelve columns of a row, in declaration order.
std::array<std::pair<const char*, const std::string*>, 12> Columns(const Class_LanguageTable& r) {
    // The entries point into r, so the row has to outlive the array. This order is not that of the
    // language indices: EN is third here but has index 1.
    return {{{"CN", &r.CN},
             {"TW", &r.TW},
             {"EN", &r.EN},
             {"VN", &r.VN},
             {"RU", &r.RU},
             {"ES", &r.ES},
             {"KR", &r.KR},
             {"ID", &r.ID},
             {"DE", &r.DE},
             {"TH", &r.TH},
             {"JP", &r.JP},
             {"FR", &r.FR}}};
}

// Turns UTF-8 into whole code points so that characters can be compared with ranges. It expects
// well-formed input, such as the table's texts. For example the bytes E2 80 AF give 2, then 0x80,
// then 0x202F.
std::u32string Decode(const std::string& utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte alone gives the length of the sequence: below 0x80 one byte, below 0xE0
        // two, below 0xF0 three, otherwise four.
        const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The shifted mask strips the length bits from the lead byte, leaving 0x1F for two bytes,
        // 0x0F for three and 0x07 for four.
        char32_t c = n == 1 ? lead : lead & (0x3F >> (n - 1));
        for (std::size_t k = 1; k < n; ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out += c;
        i += n;
    }
    return out;
}

const Class_LanguageTable& Row(double id) {
    const Class_LanguageTable* row = LanguageTable::list().Find(id);
    // Throwing lets callers use the result without a null check; a missing id then fails the
    // running test with the id in the message.
    if (row == nullptr)
        throw std::out_of_range("no row " + std::to_string(id));
    return *row;
}

// Both ends belong to the range and one matching character is enough, so a text mixed with digits
// or Latin letters still counts. An empty text gives false.
bool HasCharIn(const std::string& text, char32_t first, char32_t last) {
    for (char32_t c : Decode(text)) {
        if (c >= first && c <= last)
            return true;
    }
    return false;
}

TEST(LanguageTable, HoldsEveryIdWithTwelveNonEmptyColumns) {
    // The ids are 1 to 58 without a gap, plus 266 and 333, which makes 60 rows.
    std::set<double> expected{266, 333};
    for (int id = 1; id <= 58; ++id)
        expected.insert(id);
    std::set<double> actual;
    for (const auto& [id, row] : LanguageTable::list()) {
        actual.insert(id);
        EXPECT_EQ(row.LanguageID, id);
        for (const auto& [name, text] : Columns(row))
            EXPECT_FALSE(text->empty()) << id << " " << name;
    }
    // Comparing the sets catches an extra id as well as a missing one.
    EXPECT_EQ(actual, expected);
}

TEST(LanguageTable, EnglishAndChineseTextsAreTheDesignedOnes) {
    // The position gives the id: the first pair is id 1 and the last is id 52, so a pair inserted
    // in the middle shifts all later ones. English comes first, Chinese second. The ids above 52
    // are not covered here.
    const std::pair<const char*, const char*> rows[] = {
        {"Remove ads", "移除广告"},
        {"Super discount", "超级优惠"},
        {"The best choice", "最佳选择"},
        {"Glintora", "Glintora"},
        {"Start Playing", "开始游戏"},
        {"SETTINGS", "设置"},
        {"Level", "关卡"},
        {"Fail", "你失败了"},
        {"Congratulations!", "恭喜通关"},
        {"return", "返回"},
        {"retry", "重试"},
        {"Next Level", "下一关"},
        {"Skip", "跳过"},
        {"It will cost 2 token to skip the level. Do you want to continue?",
         "跳过关卡需要2个提示，是否跳过？"},
        {"SHOP", "商店"},
        {"Successful purchase", "购买成功"},
        {"No advertising", "没有广告"},
        {"Hints", "提示"},
        {"The network link is abnormal. Please link to the network!", "网络链接异常，请链接网络！"},
        {"retry", "重试"},
        {"简体中文", "简体中文"},
        {"繁體中文", "繁體中文"},
        {"English", "English"},
        {"한어", "한어"},
        {"Tiếng Việt", "Tiếng Việt"},
        {"русский", "русский"},
        {"Español", "Español"},
        {"Bahasa Indonesian", "Bahasa Indonesian"},
        {"Deutsche", "Deutsche"},
        {"ไทย", "ไทย"},
        {"日本語", "日本語"},
        {"Français", "Français"},
        {"comment", "评论"},
        {"Submit", "提交"},
        {"How would you rate this game", "你愿意怎样评价这款游戏"},
        {"Two finger scalable picture", "双指可缩放图片"},
        {"Find this item in the picture", "在图中找到此物品"},
        {"restore", "恢复购买"},
        {"restore successful", "恢复成功"},
        {"No purchase", "没有购买"},
        {"Thanks for your support", "感谢支持"},
        {"New levels are coming. So stay tuned!", "新的关卡正在赶来，敬请期待！"},
        {"Each time you watch the ads will bring us great power to update",
         "你每次观看的广告都将成为我们更新的动力！"},
        {"Looking forward to update", "期待更新"},
        {"Special level", "特殊关卡"},
        {"So stay tuned!", "敬请期待！"},
        {"Move the tie to the shirt", "移动领带到衬衣处"},
        {"Click to find the object", "点击找到物体"},
        {"Be ready for next level!", "可以挑战下一关了！"},
        {"Find XX items to unlock next level!", "找到XX个目标解锁下一关！"},
        {"Easy", "简单"},
        {"Hard", "困难"},
    };
    for (int id = 1; id <= 52; ++id) {
        const auto& row = Row(id);
        EXPECT_EQ(row.EN, rows[id - 1].first) << id;
        EXPECT_EQ(row.CN, rows[id - 1].second) << id;
    }
}

TEST(LanguageTable, TitleLanguageNamesAndMarkersAreKeptInEveryColumn) {
    // Rows 21 to 32: one text everywhere except the noted columns.
    struct NameRow {
        int id;
        const char* text;
        // Pairs of a column name and the text expected there instead of the common one.
        std::vector<std::pair<std::string, const char*>> except;
    };
    const NameRow names[] = {
        {21, "简体中文", {{"TW", "簡體中文"}, {"FR", "简体 中文"}}},
        {22, "繁體中文", {{"FR", "繁體 中文"}}},
        {23, "English", {}},
        {24, "한어", {}},
        {25, "Tiếng Việt", {}},
        {26, "русский", {{"RU", "Русский"}}},
        {27, "Español", {{"FR", "Espagnol"}}},
        {28, "Bahasa Indonesian", {{"FR", "bahasa indonésien"}}},
        {29, "Deutsche", {}},
        {30, "ไทย", {}},
        {31, "日本語", {}},
        {32, "Français", {}},
    };
    for (const auto& n : names) {
        for (const auto& [column, text] : Columns(Row(n.id))) {
            // Starts from the common text and replaces it only for a listed column. Row 26 expects
            // "русский" in every column but RU, where the word has a capital letter.
            std::string want = n.text;
            for (const auto& [exceptColumn, exceptText] : n.except) {
                if (exceptColumn == column)
                    want = exceptText;
            }
            EXPECT_EQ(*text, want) << n.id << " " << column;
        }
    }
    for (const auto& [column, text] : Columns(Row(4)))
        EXPECT_EQ(*text, "Glintora") << column;
    // The sentence states a cost of 2, so each translation has to keep the digit and not spell the
    // number out.
    for (const auto& [column, text] : Columns(Row(14))) {
        EXPECT_NE(text->find('2'), std::string::npos) << column;
    }
    // The marker XX has to survive translation unchanged, in Latin letters, in every column of
    // both rows.
    for (double id : {50, 55}) {
        for (const auto& [column, text] : Columns(Row(id))) {
            EXPECT_NE(text->find("XX"), std::string::npos) << id << " " << column;
        }
    }
}

TEST(LanguageTable, TranslatedColumnsAreWrittenInTheirOwnLanguage) {
    // One character from the right script is enough for each column: Thai, Hangul syllables, basic
    // Cyrillic letters, Chinese characters, and kana for Japanese. This catches a column left in
    // English or filled with another column's text in a different script.
    for (const auto& [id, row] : LanguageTable::list()) {
        if (id == 4 || (id >= 21 && id <= 32))
            continue;  // title and language names
        EXPECT_TRUE(HasCharIn(row.TH, 0x0E01, 0x0E5B)) << id << " TH " << row.TH;
        EXPECT_TRUE(HasCharIn(row.KR, 0xAC00, 0xD7A3)) << id << " KR " << row.KR;
        EXPECT_TRUE(HasCharIn(row.RU, 0x0410, 0x044F)) << id << " RU " << row.RU;
        EXPECT_TRUE(HasCharIn(row.TW, 0x4E00, 0x9FFF)) << id << " TW " << row.TW;
        // Japanese UI text carries kana; "設定" (settings), "送信" (submit),
        // "失敗…" (fail), "簡単" (easy) and "連勝：XX" (win streak) are all kanji.
        if (id != 6 && id != 34 && id != 8 && id != 51 && id != 55) {
            EXPECT_TRUE(HasCharIn(row.JP, 0x3040, 0x30FF)) << id << " JP " << row.JP;
        }
        // Latin-script columns are translations, not copies of the English text,
        // except for the words those languages share with English.
        const std::set<std::pair<double, std::string>> sharedWords{
            {7, "DE"}, {7, "ID"}, {15, "DE"}};
        for (const auto& [column, text] : Columns(row)) {
            const std::string name = column;
            // EN would be compared with itself, and CN is left out as well. The listed pairs are
            // exempt: row 7 in German and Indonesian, and row 15 in German.
            if (name == "EN" || name == "CN" || sharedWords.count({id, name}))
                continue;
            EXPECT_NE(*text, row.EN) << id << " " << name;
        }
    }
    // Traditional characters where simplified and traditional differ.
    EXPECT_EQ(Row(1).TW, "移除廣告");
    // A simplified "下一关" copied into this column would pass the character range check above, since
    // both forms lie in that range; only an exact comparison tells them apart.
    EXPECT_EQ(Row(12).TW, "下一關");
}

// French sets ! ? : after a narrow no-break space (U+202F): after an
// ordinary space the mark can wrap onto a line of its own, and a no-break
// space of full width looks too loose.
TEST(LanguageTable, FrenchPunctuationFollowsANarrowNoBreakSpace) {
    // Counts the marks that were examined, so the test cannot pass merely because no mark was
    // found.
    int marks = 0;
    for (const auto& [id, row] : LanguageTable::list()) {
        // Decoded first so that fr[i - 1] is a whole character; the narrow space takes three bytes
        // in UTF-8.
        const std::u32string fr = Decode(row.FR);
        for (std::size_t i = 0; i < fr.size(); ++i) {
            if (fr[i] != U'!' && fr[i] != U'?' && fr[i] != U':')
                continue;
            ++marks;
            // The check of i comes first, so a mark at the very start fails without reading before
            // the string. Of two marks in a row the second fails, because its predecessor is a
            // mark and not the space.
            EXPECT_TRUE(i > 0 && fr[i - 1] == U'\u202F') << id << " FR " << row.FR;
        }
        // No other column uses the narrow space.
        for (const auto& [column, text] : Columns(row)) {
            // Converted to std::string to compare the text; comparing two const char* values would
            // compare addresses.
            if (std::string(column) != "FR") {
                EXPECT_FALSE(HasCharIn(*text, 0x202F, 0x202F)) << id << " " << column;
            }
        }
    }
    EXPECT_GE(marks, 10) << "the French texts end many sentences with ! or ?";
}

TEST(LanguageTable, ReviewedTranslationsAreTheLocalisersWording) {
    // Shorter button words, and the wording a native-level review chose.
    struct Reviewed {
        int id;
        // Must be spelled exactly as in Columns, because the loop below compares texts only where
        // the names match.
        std::string column;
        const char* text;
    };
    const Reviewed reviewed[] = {
        {5, "FR", "Jouer"},
        {11, "FR", "Rejouer"},
        {20, "FR", "Rejouer"},
        {12, "RU", "Далее"},
        {11, "ES", "Repetir"},
        {20, "ES", "Repetir"},
        {51, "JP", "簡単"},
        {52, "JP", "難しい"},
        {11, "TH", "เล่นใหม่"},
        {20, "TH", "เล่นใหม่"},
        {11, "ID", "Ulangi"},
        {20, "ID", "Ulangi"},
        {9, "ES", "¡Felicidades!"},
        {2, "ES", "Superdescuento"},
        {44, "ES", "¡Pronto habrá actualización!"},
        {49, "FR", "En route pour le niveau suivant\u202F!"},
        {17, "FR", "Sans pub"},
        {8, "JP", "失敗…"},
        {43, "JP", "広告を見ていただくたびに、アップデートの大きな励みになります！"},
        {43, "KR", "광고를 봐 주실 때마다 업데이트에 큰 힘이 됩니다!"},
        {333, "VN", "Bạn đã trở thành VIP! Hãy tận hưởng trò chơi không quảng cáo!"},
        {19, "VN", "Lỗi kết nối mạng. Vui lòng kiểm tra kết nối Internet!"},
        {14, "TH", "ข้ามด่านนี้\nต้องใช้คำใบ้ 2 อัน ต้องการข้ามไหม?"},
    };
    for (const Reviewed& r : reviewed) {
        for (const auto& [column, text] : Columns(Row(r.id))) {
            if (r.column == column) {
                EXPECT_EQ(*text, r.text) << r.id << " " << column;
            }
        }
    }
}

TEST(GetLanguageStr, ReadsTheColumnOfTheLanguageIndex) {
    struct Case {
        double id;
        int curLanguage;
        const char* text;
    };
    // Row 13 is read through every index: 0 to 10 select CN, EN, TW, VN, ES, KR, ID, DE, TH, JP
    // and FR, and 12 selects RU. Indices without a language, here 11, -1 and 1000, fall back to
    // English.
    const Case cases[] = {
        {13, 4, "Saltar"},   {13, 0, "跳过"},         {13, 1, "Skip"},
        {13, 2, "跳過"},     {13, 3, "Bỏ qua"},       {13, 5, "건너뛰기"},
        {13, 6, "Lewati"},   {13, 7, "Überspringen"}, {13, 8, "ข้าม"},
        {13, 9, "スキップ"}, {13, 10, "Passer"},      {13, 12, "Пропустить"},
        {13, 11, "Skip"},    {13, -1, "Skip"},        {26, 12, "Русский"},
        {26, 1, "русский"},  {18, 1000, "Hints"},     {266, 1, "Become a VIP and remove all ads!"},
    };
    for (const auto& c : cases) {
        auto text = Tool::GetLanguageStr(c.id, c.curLanguage);
        ASSERT_TRUE(text.ok()) << c.id;
        EXPECT_EQ(text.value(), c.text) << c.id << " in " << c.curLanguage;
    }
    // Row 4 has the same text in every column, so the fallback indices -1 and 11 give it too. An
    // error would show up as "?".
    for (int language = -1; language <= 12; ++language) {
        EXPECT_EQ(Tool::GetLanguageStr(4, language).valueOr("?"), "Glintora") << language;
    }
}

TEST(GetLanguageStr, FollowsThePlayersLanguage) {
    // A reference into the singleton: assigning to it changes the language that the one-argument
    // GetLanguageStr reads on its next call.
    int& curLanguage = glintora::DataManager::Instance().playerData.curLanguage;
    const std::pair<int, const char*> cases[] = {{4, "Saltar"}, {1, "Skip"},  {12, "Пропустить"},
                                                 {11, "Skip"},  {13, "Skip"}, {-1, "Skip"}};
    for (const auto& [language, text] : cases) {
        curLanguage = language;
        EXPECT_EQ(Tool::GetLanguageStr(13).valueOr("?"), text) << language;
    }
    EXPECT_FALSE(Tool::GetLanguageStr(59).ok());
    // The singleton outlives this test, and the last case left -1 in it.
    glintora::DataManager::Instance().Reset();
}

TEST(GetLanguageStr, UnknownIdIsAnErrorForTheCaller) {
    // 0 and 59 lie just outside the run of ids, 265 lies next to an existing id, and 12.5 between
    // two existing ones, so a lookup that rounds would wrongly succeed.
    for (double id : {0.0, 59.0, 12.5, -1.0, 265.0}) {
        auto text = Tool::GetLanguageStr(id, 1);
        ASSERT_FALSE(text.ok()) << id;
        EXPECT_NE(text.error().message.find("no text with id"), std::string::npos);
    }
}

TEST(Language, AnalyticsNameIsTheMemberNameOrTheDigits) {
    // Indices 11, 13 and -1 have no language, so the number itself is reported as text.
    const std::pair<int, const char*> cases[] = {
        {0, "CN"}, {1, "EN"}, {2, "TW"},  {3, "VN"},  {4, "ES"},  {5, "KR"},  {6, "ID"},  {7, "DE"},
        {8, "TH"}, {9, "JP"}, {10, "FR"}, {11, "11"}, {12, "RU"}, {13, "13"}, {-1, "-1"},
    };
    for (const auto& [index, name] : cases)
        EXPECT_EQ(glintora::LanguageName(index), name);
}

TEST(Language, NewPlayersLanguageFollowsTheDeviceTag) {
    // For Chinese the script decides: tags with Hant give TW, while zh-TW without it gives CN.
    // Other languages can depend on the region, as es-MX gives ES but es-XX gives EN, and ru-UA
    // gives RU but ru-BY gives EN. Matching is case-sensitive, so "ES-MX" falls back to EN, as
    // does an empty tag.
    const std::pair<const char*, Language> cases[] = {
        {"es-MX", Language::ES},      {"es-419", Language::ES},     {"es-XX", Language::EN},
        {"zh-Hans-CN", Language::CN}, {"zh-CN", Language::CN},      {"zh-SG", Language::CN},
        {"zh-TW", Language::CN},      {"zh-Hant-TW", Language::TW}, {"zh-Hant", Language::TW},
        {"en-CN", Language::EN},      {"vi-VN", Language::VN},      {"ko", Language::KR},
        {"id-ID", Language::ID},      {"de-CH", Language::DE},      {"th-TH", Language::TH},
        {"ja-JP", Language::JP},      {"ru", Language::RU},         {"ru-UA", Language::RU},
        {"ru-MD", Language::RU},      {"ru-BY", Language::EN},      {"fr-FR", Language::EN},
        {"fr", Language::EN},         {"ES-MX", Language::EN},      {"", Language::EN},
        {"English", Language::EN},
    };
    for (const auto& [tag, language] : cases)
        EXPECT_EQ(glintora::LanguageForLocale(tag), language) << tag;
}

TEST(GetSystemLanguageWrapper, ReportsTheLocaleTagAndItsLanguage) {
    // The override is in POSIX form. The wrapper has to drop the encoding, turn the underscore
    // into a hyphen and add the script that belongs to the region, which gives "zh-Hant-HK".
    engine::Locale::setOverride("zh_HK.UTF-8");
    EXPECT_EQ(glintora::GetSystemLanguageWrapper::GetSystemLanguage_STCN(), "zh-Hant-HK");
    EXPECT_EQ(glintora::GetSystemLanguageWrapper::GetSystemLanguage(), "Chinese");
    engine::Locale::setOverride("es-MX");
    EXPECT_EQ(glintora::GetSystemLanguageWrapper::GetSystemLanguage_STCN(), "es-MX");
    EXPECT_EQ(glintora::GetSystemLanguageWrapper::GetSystemLanguage(), "Spanish");
    // The override is global, so leaving it set would make later tests see es-MX as the device
    // locale.
    engine::Locale::resetOverride();
}

}  // namespace
