/*
 * Show, Hide and Toggle all go through SetActive; Toggle inverts the object's own activeSelf flag.
 */
#include "engine/ui/ShowHide.h"

#include "engine/core/Object.h"

namespace engine {

void ShowHide::Show() { SetActive(true); }
void ShowHide::Hide() { SetActive(false); }
void ShowHide::Toggle() { SetActive(!object().activeSelf()); }
void ShowHide::SetActive(bool active) { object().setActive(active); }

}  // namespace engine
