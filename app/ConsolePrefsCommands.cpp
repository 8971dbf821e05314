// prefs, set-prefs: the preferences store's entries read and written.
#include <cmath>
#include <cstdint>

#include "app/Console.h"
#include "app/ConsoleCommand.h"
#include "app/ConsoleHandlers.h"
#include "engine/prefs/PrefsStore.h"

namespace app {

CommandResult prefsCommand(const ConsoleCall& c) {
    engine::PrefsStore* prefs = c.host().prefs;
    if (!prefs) return "no preferences store";
    if (auto e = c.arguments(1, 1)) return e;
    const std::string& key = c.words()[1];
    using Type = engine::PrefsStore::ValueType;
    Type type = prefs->typeOf(key);
    // Only Int and Float entries are copied out. An absent key keeps this null and is printed with
    // present false; asking for it is not an error.
    nlohmann::json value = nullptr;
    if (type == Type::Int) value = prefs->getInt(key);
    if (type == Type::Float) value = prefs->getFloat(key, 0.0f);
    c.print({{"key", key}, {"present", type != Type::Absent}, {"value", value}});
    return std::nullopt;
}

// The way the number is written picks the stored type: 5 and -5 are stored as integers, 5.0 as a
// float. Strings, booleans, null, arrays and objects are refused, and a refused value leaves the
// store as it was.
CommandResult setPrefsCommand(const ConsoleCall& c) {
    engine::PrefsStore* prefs = c.host().prefs;
    if (!prefs) return "no preferences store";
    if (c.words().size() < 3) return "'set-prefs' takes a key and a value";
    const std::string& key = c.words()[1];
    nlohmann::json value;
    if (auto e = c.valueFrom(2, value)) return e;
    // Read wide and checked before narrowing: a too-large integer must not wrap (2^64-1 to
    // -1), nor a number past the float range become infinity.
    if (value.is_number_unsigned()) {
        // The unsigned case has to be tested first, because is_number_integer() is true for
        // unsigned values too. 2147483647 is stored, 2147483648 is refused.
        if (value.get<unsigned long long>() > INT32_MAX) return "integer out of 32-bit range";
        prefs->setInt(key, static_cast<int>(value.get<unsigned long long>()));
    } else if (value.is_number_integer()) {
        auto i = value.get<long long>();
        // Values that reach this branch are normally negative, as the parser makes integers
        // without a minus sign unsigned. The lowest one accepted is -2147483648.
        if (i < INT32_MIN || i > INT32_MAX) return "integer out of 32-bit range";
        prefs->setInt(key, static_cast<int>(i));
    } else if (value.is_number_float()) {
        double d = value.get<double>();
        // The test is on the narrowed value, so 1e39 is refused, while 1e-50 rounds to 0 and is
        // stored.
        if (!std::isfinite(static_cast<float>(d))) return "number out of float range";
        prefs->setFloat(key, static_cast<float>(d));
    } else {
        return "set-prefs takes an integer or a number";
    }
    return std::nullopt;
}

}  // namespace app
