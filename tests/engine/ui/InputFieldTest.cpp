/*
 * Checks which characters a text field keeps and what it reports to the operations bound to it.
 * The parameterized cases put the same input through typeByUser and setText and expect the same
 * filtered text from both. The event test binds a recorder to the field's two events, then
 * compares the exact sequence of calls after typing, erasing, inserting and ending the edit.
 */
#include <gtest/gtest.h>

#include "engine/ui/InputField.h"
#include "tests/engine/ui/UiRecorder.h"
#include "tests/support/SceneFixture.h"

using engine::Json;

namespace {

struct TypedCase {
    const char* contentType;
    int limit;
    const char* typed;
    const char* text;
};
void PrintTo(const TypedCase& c, std::ostream* os) {
    *os << c.contentType << ", limit " << c.limit << ", typed \"" << c.typed << '"';
}

class Typing : public ::testing::TestWithParam<TypedCase> {};

TEST_P(Typing, KeepsWhatTheFieldAccepts) {
    const TypedCase& k = GetParam();
    testing_support::SceneFixture f;
    auto& field = f.create("Speed").addComponent<engine::InputField>();
    field.contentType = k.contentType;
    // A limit of 0 cuts nothing: the decimal case keeps all five characters of "-1.23".
    field.characterLimit = k.limit;
    field.typeByUser(k.typed);
    EXPECT_EQ(field.text(), k.text);
    field.setText(k.typed);
    EXPECT_EQ(field.text(), k.text) << "set by code, the same rules apply";
}

// In " -08a0" the space goes first, so the minus still counts as leading; the letter goes too and
// both zeros stay, giving "-080". The literal with \x7f is split because a following c would be
// read as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    InputField, Typing,
    ::testing::Values(TypedCase{"integer", 0, " -08a0", "-080"},      // digits and one leading sign only
                      TypedCase{"integer", 0, "5-5", "55"},           // a sign after a digit is dropped
                      TypedCase{"decimal", 0, "-1.2.3", "-1.23"},     // one decimal point
                      TypedCase{"standard", 5, "ЗАГРУЗКА", "ЗАГРУ"},  // the limit counts characters, not bytes
                      TypedCase{"standard", 0,
                                "a\nb\x01\x7f"
                                "c",
                                "abc"},                                // control characters are not typed
                      TypedCase{"standard", 0, "a\xff\xd0z", "az"}));  // nor bytes that are not UTF-8

TEST(InputFieldEvents, UserEntryPassesTheTextAndSettingItFiresNothing) {
    ui_test::UiRecorder::registerOnce();
    testing_support::SceneFixture f;
    auto& recorder = f.create("Test").addComponent<ui_test::UiRecorder>();
    auto& field = f.create("Speed").addComponent<engine::InputField>();
    ui_test::SceneResolver r(f.scene());
    ui_test::assignField(field, "onValueChanged", ui_test::binding("/Test", "setText"), r);
    ui_test::assignField(field, "onEndEdit", ui_test::binding("/Test", "hit"), r);

    ui_test::assignField(field, "text", "60");
    EXPECT_TRUE(recorder.calls.empty());

    field.typeByUser("Жук");
    field.eraseByUser();
    field.insertByUser("и");
    field.endEditByUser();
    // Typing replaces the "60" and also ends the edit, hence the first "hit". Erasing takes one
    // whole two-byte character, and neither erasing nor inserting ends the edit.
    std::vector<std::pair<std::string, Json>> expected = {
        {"setText", "Жук"}, {"hit", nullptr}, {"setText", "Жу"}, {"setText", "Жуи"}, {"hit", nullptr}};
    EXPECT_EQ(recorder.calls, expected);
    EXPECT_EQ(field.classInfo()->field("text")->read(field), "Жуи");
}

}  // namespace
