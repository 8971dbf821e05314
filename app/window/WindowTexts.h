// The texts the window draws itself (touch pads, the advert, the save-failure box), written in
// Russian like the scenes' texts and shown through the player's language table.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace engine {
class TextLanguage;
}

namespace app::texts {

inline constexpr std::string_view kGas = "ГАЗ";
inline constexpr std::string_view kBrake = "ТОРМОЗ";
inline constexpr std::string_view kInOut = "СЕСТЬ / ВЫЙТИ";
inline constexpr std::string_view kAdvertisement = "РЕКЛАМА";
inline constexpr std::string_view kAdvertSlogan = "Дальше в путь. Мощнее мотор.";
inline constexpr std::string_view kNotSaved = "Ваш прогресс не удалось сохранить.";

// Every text above, so a test can check the language tables cover them all.
inline constexpr std::array kAll{kGas, kBrake, kInOut, kAdvertisement, kAdvertSlogan, kNotSaved};

// `text` as the player sees it: through `language` when one is loaded, else as written.
std::string shown(const engine::TextLanguage* language, std::string_view text);

}  // namespace app::texts
