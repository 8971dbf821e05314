#include "app/window/ShooterHud.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/window/WidgetFonts.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiLayout.h"
#include "game/platform/ShooterKit.h"
#include "kits/shooter/PlayerHealth.h"
#include "kits/shooter/ShooterPlayer.h"
#include "kits/shooter/Weapon.h"
#include "kits/shooter/ZombieCharacter.h"

namespace app {

using engine::Vec2;
using engine::Vec3;

namespace {

// Seconds each effect lasts.
constexpr float kFlashLife = 0.06f;
constexpr float kTracerLife = 0.09f;
constexpr float kImpactLife = 0.25f;
constexpr float kPuffLife = 0.45f;
constexpr float kHitMarkerLife = 0.22f;
// How far ahead of the gun object the muzzle is, metres.
constexpr float kMuzzleAhead = 0.35f;

// World points to drawable pixels through the walker's camera.
struct HudProjection {
    Vec3 eye;
    engine::Quat toCamera;
    float tanHalfFov = 0.577f, aspect = 1;
    Vec2 origin, size;

    std::optional<Vec2> operator()(Vec3 world) const {
        const Vec3 local = toCamera * (world - eye);
        if (local.z < 0.05f) return std::nullopt;
        const float x = local.x / (local.z * tanHalfFov * aspect);
        const float y = local.y / (local.z * tanHalfFov);
        return Vec2{origin.x + (x * 0.5f + 0.5f) * size.x, origin.y + (0.5f - y * 0.5f) * size.y};
    }
};

std::optional<HudProjection> projectionOf(const engine::Object& cam, Vec2 screen) {
    const auto* c = cam.getComponent<engine::Camera>();
    if (!c || c->orthographic) return std::nullopt;
    HudProjection p;
    p.eye = cam.transform().position();
    p.toCamera = cam.transform().rotation().conjugate();
    p.tanHalfFov = std::tan(std::clamp(c->fov, 1.0f, 170.0f) * 0.5f * engine::kDegToRad);
    // The camera's rect has its origin at the bottom left; the screen's at the top left.
    p.size = {c->rect.width * screen.x, c->rect.height * screen.y};
    p.origin = {c->rect.x * screen.x, screen.y - (c->rect.y + c->rect.height) * screen.y};
    p.aspect = p.size.y > 0 ? p.size.x / p.size.y : 1;
    return p;
}

ImU32 hudColour(int r, int g, int b, float alpha) {
    return IM_COL32(r, g, b, int(std::clamp(alpha, 0.0f, 1.0f) * 255));
}

ImVec2 toImVec(Vec2 v) { return {v.x, v.y}; }

bool struckZombie(const engine::Object* o) {
    return o && o->getComponentInParent<kits::shooter::ZombieCharacter>() != nullptr;
}

void drawCrosshair(ImDrawList& list, Vec2 c, float s, bool onZombie) {
    const ImU32 line = onZombie ? hudColour(255, 60, 50, 1) : hudColour(255, 255, 255, 0.95f);
    const ImU32 shade = hudColour(0, 0, 0, 0.6f);
    const float gap = 5 * s, len = 9 * s;
    const Vec2 arms[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int pass = 0; pass < 2; ++pass)
        for (Vec2 a : arms) {
            const ImVec2 from{c.x + a.x * gap, c.y + a.y * gap}, to{c.x + a.x * (gap + len), c.y + a.y * (gap + len)};
            list.AddLine(from, to, pass ? line : shade, pass ? 2 * s : 4 * s);
        }
    list.AddCircleFilled(toImVec(c), 1.8f * s, line);
}

// A bar at `at` (top left) of `size` filled to `share`, with a dark back and a thin frame.
void hudBar(ImDrawList& list, Vec2 at, Vec2 size, float share, ImU32 fill) {
    const ImVec2 a = toImVec(at), b{at.x + size.x, at.y + size.y};
    list.AddRectFilled(a, b, hudColour(0, 0, 0, 0.55f), 3);
    if (share > 0) list.AddRectFilled(a, {at.x + size.x * std::clamp(share, 0.0f, 1.0f), b.y}, fill, 3);
    list.AddRect(a, b, hudColour(255, 255, 255, 0.5f), 3);
}

void hudText(ImDrawList& list, const WidgetFonts& fonts, float px, Vec2 at, ImU32 c, const std::string& text,
             bool alignRight = false) {
    ImFont* font = fonts.forSize(px);
    if (!font) return;
    if (alignRight) at.x -= font->CalcTextSizeA(px, FLT_MAX, 0, text.c_str()).x;
    list.AddText(font, px, {at.x + 1.5f, at.y + 1.5f}, hudColour(0, 0, 0, 0.7f), text.c_str());
    list.AddText(font, px, toImVec(at), c, text.c_str());
}

// The keycap beside the get-in button, when the scene shows one.
void drawGetInKey(ImDrawList& list, engine::Scene& scene, Vec2 screen, const WidgetFonts& fonts, float s,
                  const char* key) {
    engine::Object* button = scene.findByName("Sest");
    if (!button) return;
    const engine::UiLayout layout = engine::layoutUi(scene, screen);
    auto it = std::find_if(layout.elements.begin(), layout.elements.end(),
                           [&](const engine::UiElement& e) { return e.object == button; });
    if (it == layout.elements.end()) return;
    const engine::UiRect& rect = it->rect;
    const float side = std::min(rect.height(), 56 * s);
    const Vec2 at{rect.min.x - side - 12 * s, rect.min.y + (rect.height() - side) / 2};
    list.AddRectFilled(toImVec(at), {at.x + side, at.y + side}, hudColour(245, 245, 245, 0.95f), 6 * s);
    list.AddRect(toImVec(at), {at.x + side, at.y + side}, hudColour(40, 40, 40, 1), 6 * s, 0, 2 * s);
    ImFont* font = fonts.forSize(side * 0.6f);
    if (!font) return;
    const float px = side * 0.6f;
    const ImVec2 size = font->CalcTextSizeA(px, FLT_MAX, 0, key);
    list.AddText(font, px, {at.x + (side - size.x) / 2, at.y + (side - size.y) / 2}, hudColour(20, 20, 20, 1), key);
}

}  // namespace

void ShooterHud::takeShots(kits::shooter::Weapon& weapon, Vec3 muzzle, Vec3 direction) {
    if (weapon_.get() != &weapon || weapon.shotsFired() < shotsSeen_) {
        weapon_ = &weapon;
        shotsSeen_ = weapon.shotsFired();
        return;
    }
    if (weapon.shotsFired() == shotsSeen_) return;
    shotsSeen_ = weapon.shotsFired();
    // Only the newest round of the frame is known in full; one flash and tracer stand for all.
    const kits::shooter::ShotRecord& shot = weapon.lastShot();
    const Vec3 end = shot.hit ? shot.point : muzzle + direction * weapon.range;
    effects_.push_back({Kind::Flash, muzzle, muzzle, 0, kFlashLife});
    effects_.push_back({Kind::Tracer, muzzle, end, 0, kTracerLife});
    if (shot.hit && struckZombie(shot.object.get())) {
        effects_.push_back({Kind::Impact, end, end, 0, kImpactLife});
        effects_.push_back({Kind::HitMarker, end, end, 0, kHitMarkerLife});
        ++hitsShown_;
    } else if (shot.hit) {
        effects_.push_back({Kind::Puff, end, end, 0, kPuffLife});
        ++missesShown_;
    } else {
        ++missesShown_;
    }
}

void ShooterHud::paint(ImDrawList& list, engine::Runtime& rt, Vec2 screen, const WidgetFonts& fonts, float seconds) {
    crosshair_.reset();
    for (Effect& e : effects_) e.age += std::max(0.0f, seconds);
    std::erase_if(effects_, [](const Effect& e) { return e.age >= e.life; });

    game::ShooterKit kit(&rt);
    engine::Object* player = kit.player();
    auto* walker = player ? player->getComponent<kits::shooter::ShooterPlayer>() : nullptr;
    engine::Object* cam = walker ? walker->camera.get() : nullptr;
    if (!walker || !cam || !kit.playerOnFoot()) {
        effects_.clear();
        return;
    }
    const std::optional<HudProjection> project = projectionOf(*cam, screen);
    if (!project) return;
    const float s = screen.y / 720.0f;

    Vec3 origin, direction;
    walker->aimRay(origin, direction);
    kits::shooter::Weapon* weapon = walker->currentWeapon();
    Vec3 muzzle = origin + direction * kMuzzleAhead;
    if (weapon) muzzle = weapon->object().transform().position() + direction * kMuzzleAhead;
    if (weapon) takeShots(*weapon, muzzle, direction);

    // The crosshair sits on what the gun would strike now, so what is under it is hit.
    const float range = weapon ? weapon->range : 150.0f;
    Vec3 target = origin + direction * range;
    bool onZombie = false;
    if (auto* physics = weapon ? engine::PhysicsSystem::find(rt.scene()) : nullptr) {
        if (auto hit = physics->raycast(origin, direction, range)) {
            target = hit->point;
            onZombie = hit->collider && struckZombie(&hit->collider->object());
        }
    }

    for (const Effect& e : effects_) {
        const float fade = 1 - e.age / e.life;
        const auto a = (*project)(e.from), b = (*project)(e.to);
        switch (e.kind) {
            case Kind::Flash:
                if (!a) break;
                list.AddCircleFilled(toImVec(*a), 14 * s * fade + 4 * s, hudColour(255, 230, 140, 0.9f * fade));
                list.AddCircleFilled(toImVec(*a), 6 * s, hudColour(255, 255, 235, fade));
                break;
            case Kind::Tracer:
                if (a && b) list.AddLine(toImVec(*a), toImVec(*b), hudColour(255, 220, 120, 0.85f * fade), 2.5f * s);
                break;
            case Kind::Impact:
                if (!b) break;
                for (int i = 0; i < 6; ++i) {
                    const float ang = float(i) * 1.047f + 0.3f, r0 = 3 * s, r1 = (8 + 14 * (1 - fade)) * s;
                    list.AddLine({b->x + std::cos(ang) * r0, b->y + std::sin(ang) * r0},
                                 {b->x + std::cos(ang) * r1, b->y + std::sin(ang) * r1}, hudColour(200, 20, 20, fade),
                                 3 * s);
                }
                list.AddCircleFilled(toImVec(*b), 5 * s, hudColour(150, 0, 0, fade));
                break;
            case Kind::Puff:
                if (!b) break;
                list.AddCircleFilled(toImVec(*b), (8 + 22 * (1 - fade)) * s, hudColour(200, 195, 185, 0.8f * fade));
                list.AddCircle(toImVec(*b), (10 + 26 * (1 - fade)) * s, hudColour(120, 115, 105, 0.6f * fade), 0,
                               2 * s);
                break;
            case Kind::HitMarker:
                break;  // drawn round the crosshair below
        }
    }

    // Unarmed (the free road's walker) there is nothing to aim.
    if (const auto c = weapon ? (*project)(target) : std::nullopt) {
        crosshair_ = *c;
        drawCrosshair(list, *c, s, onZombie);
        for (const Effect& e : effects_) {
            if (e.kind != Kind::HitMarker) continue;
            const float fade = 1 - e.age / e.life, in = 7 * s, out = 15 * s;
            for (Vec2 d : {Vec2{1, 1}, Vec2{-1, 1}, Vec2{1, -1}, Vec2{-1, -1}})
                list.AddLine({c->x + d.x * in, c->y + d.y * in}, {c->x + d.x * out, c->y + d.y * out},
                             hudColour(255, 255, 255, fade), 3 * s);
        }
    }

    // Health at the top left under the balance, rounds above the column of on-screen buttons
    // at the bottom right; the bottom left is the scenes' own (the rounds purchase).
    if (auto* health = player->getComponent<kits::shooter::PlayerHealth>()) {
        const float share = health->maxHealth > 0 ? health->health / health->maxHealth : 0;
        const Vec2 at{24 * s, 66 * s};
        hudBar(list, at, {240 * s, 22 * s}, share,
               share > 0.3f ? hudColour(60, 200, 80, 0.95f) : hudColour(230, 50, 40, 1));
        hudText(list, fonts, 18 * s, {at.x + 8 * s, at.y + 1 * s}, hudColour(255, 255, 255, 1),
                std::to_string(int(std::ceil(std::max(0.0f, health->health)))));
    }
    if (weapon) {
        const float right = screen.x - 24 * s, bottom = screen.y - 262 * s;
        const ImU32 magColour = weapon->magazine > 0 ? hudColour(255, 255, 255, 1) : hudColour(240, 70, 50, 1);
        hudText(list, fonts, 44 * s, {right - 60 * s, bottom - 50 * s}, magColour, std::to_string(weapon->magazine),
                true);
        hudText(list, fonts, 24 * s, {right, bottom - 38 * s}, hudColour(220, 220, 220, 0.9f),
                "/ " + std::to_string(weapon->reserve), true);
        if (weapon->reloading())
            hudBar(list, {right - 150 * s, bottom - 6 * s}, {150 * s, 8 * s}, weapon->reloadShare(),
                   hudColour(255, 210, 90, 1));
    }
    if (engine::Scene* scene = rt.scene()) drawGetInKey(list, *scene, screen, fonts, s, getInKey_.c_str());
}

}  // namespace app
