// The console's command table against its contract (docs/console.md) and its own `help`.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Console.h"
#include "app/ConsoleCommand.h"
#include "engine/core/Runtime.h"

namespace {

struct DocumentedCommands {
    // First words of the code spans in the first column of the Commands table.
    std::set<std::string> inTable;
    // First words of the code spans that open a bullet of the additions.
    std::set<std::string> inAdditions;
};

std::string firstWord(const std::string& span) { return span.substr(0, span.find(' ')); }

DocumentedCommands readContract() {
    std::ifstream file(DRIVETOWN_CONSOLE_DOC);
    EXPECT_TRUE(file) << "cannot read " << DRIVETOWN_CONSOLE_DOC;
    DocumentedCommands doc;
    const std::regex span("`([^`]+)`");
    std::string section, line;
    while (std::getline(file, line)) {
        if (line.rfind("## ", 0) == 0) section = line.substr(3);
        if (section == "Commands" && line.rfind("| `", 0) == 0) {
            // "| `drag PATH start` / `drag PATH end VX` | effect | prints |": the first cell.
            const std::string cell = line.substr(1, line.find(" |", 1));
            for (std::sregex_iterator m(cell.begin(), cell.end(), span), end; m != end; ++m)
                doc.inTable.insert(firstWord((*m)[1]));
        }
        if (section.rfind("Added since", 0) == 0 && line.rfind("- `", 0) == 0) {
            std::smatch m;
            if (std::regex_search(line, m, span)) doc.inAdditions.insert(firstWord(m[1]));
        }
    }
    return doc;
}

}  // namespace

TEST(ConsoleCommands, EveryCommandIsDocumentedAndEveryDocumentedOneExists) {
    const DocumentedCommands doc = readContract();
    ASSERT_GE(doc.inTable.size(), 20u) << "the Commands table of docs/console.md was not found";
    std::set<std::string> names;
    for (const app::ConsoleCommand& c : app::consoleCommands()) {
        EXPECT_TRUE(names.insert(std::string(c.name)).second) << c.name << " is in the table twice";
        EXPECT_FALSE(c.help.empty()) << c.name << " has no help";
        EXPECT_TRUE(doc.inTable.count(std::string(c.name)) || doc.inAdditions.count(std::string(c.name)))
            << "`" << c.name << "` is not documented in docs/console.md";
    }
    for (const std::string& documented : doc.inTable)
        EXPECT_TRUE(names.count(documented))
            << "docs/console.md documents `" << documented << "`, which the console lacks";
}

TEST(ConsoleCommands, HelpListsTheTableAndTakesNoArguments) {
    engine::Runtime runtime;
    std::ostringstream out;
    app::Console console(runtime, {}, out, 1.0f / 60);
    ASSERT_EQ(console.execute("help"), std::nullopt);
    const nlohmann::json list = nlohmann::json::parse(out.str());
    ASSERT_EQ(list.size(), app::consoleCommands().size());
    for (size_t i = 0; i < list.size(); ++i) {
        const app::ConsoleCommand& c = app::consoleCommands()[i];
        EXPECT_EQ(list[i], (nlohmann::json{{"command", c.name}, {"arguments", c.arguments}, {"help", c.help}}));
    }
    EXPECT_EQ(console.execute("help me"), "'help' takes 0 arguments");
}

// Lines that never reach a scene: the table's lookup and the checks before a handler's work.
TEST(ConsoleCommands, LookupRefusesUnknownNamesAndCheckedArguments) {
    engine::Runtime runtime;
    std::ostringstream out;
    app::Console console(runtime, {}, out, 1.0f / 60);
    EXPECT_EQ(console.execute("   # a comment"), std::nullopt);
    EXPECT_EQ(console.execute("Frames 1"), "unknown command \"Frames\"");  // names are exact
    EXPECT_EQ(console.execute("frames"), "'frames' takes 1 argument");
    EXPECT_EQ(console.execute("get a b c"), "'get' takes 1 to 2 arguments");
    EXPECT_EQ(console.execute("load 1"), "no scenes to load");      // a host without scenes
    EXPECT_EQ(console.execute("prefs K"), "no preferences store");  // nor a store
    EXPECT_EQ(console.execute("time"), std::nullopt);
    EXPECT_EQ(nlohmann::json::parse(out.str())["scene"], -1);
}
