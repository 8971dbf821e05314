/*
 * Turns the triangles touching one tile into the single block of bytes a Detour navmesh stores.
 * buildNavTile drives the stages in order: solid heightfield, span filters, compact heightfield
 * with regions, contours, convex polygons, detail heights, tile data. A Recast stage that fails
 * returns null and points `failed` at its name, which fail() joins with the first error Recast
 * logged. Running out of spans, contours or polygons ends the build early with an empty result
 * instead of an error. The intermediate structures belong to the call, and only the returned
 * NavTileData outlives it.
 */
#include "engine/nav/NavTileBuilder.h"

#include <memory>
#include <utility>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>

namespace engine {

// Nulling the source's pointer keeps ownership single; a plain member copy would leave two
// destructors freeing one buffer.
NavTileData::NavTileData(NavTileData&& other) noexcept
    : data(std::exchange(other.data, nullptr)), size(std::exchange(other.size, 0)), error(std::move(other.error)) {}

NavTileData& NavTileData::operator=(NavTileData&& other) noexcept {
    // Without this test a self-move would free the buffer and then keep the dangling pointer.
    if (this != &other) {
        if (data) dtFree(data);
        data = std::exchange(other.data, nullptr);
        size = std::exchange(other.size, 0);
        error = std::move(other.error);
    }
    return *this;
}

NavTileData::~NavTileData() {
    if (data) dtFree(data);
}

// Afterwards the destructor frees nothing, so the caller must pass the buffer on or dtFree it.
// `error` is left as it was.
unsigned char* NavTileData::release() {
    size = 0;
    return std::exchange(data, nullptr);
}

namespace {

// Keeps Recast's first error message; progress logs and timers are off.
class ErrorContext : public rcContext {
public:
    // The base must start enabled, because rcContext drops messages before they reach doLog when
    // logging is off; only the timers are then turned off.
    ErrorContext() : rcContext(true) { enableTimer(false); }
    std::string firstError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(msg, len);
    }
};

// One overload for each Recast type, so a RecastPtr picks the matching free function at compile
// time. unique_ptr skips the call for null.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// Walkable spans with any solid span above them are roofed; the rest stay open.
void markRoofedSpans(rcHeightfield& hf) {
    // A column's spans are linked from bottom to top, so a non-null `next` means something solid
    // lies higher up, at whatever distance. Ground below a bridge 10 m up counts as roofed
    // although an agent fits there; the top span of a column never does.
    const int columns = hf.width * hf.height;
    for (int i = 0; i < columns; ++i)
        for (rcSpan* s = hf.spans[i]; s; s = s->next)
            if (s->area != RC_NULL_AREA && s->next) s->area = NavArea::Roofed;
}

// Gives, for example, "erosion failed: " and Recast's message, or just "erosion failed" if nothing
// was logged. `step` must not be null, so each stage sets `failed` before it returns null.
NavTileData fail(ErrorContext& ctx, const char* step) {
    NavTileData out;
    out.error = std::string(step) + " failed";
    if (!ctx.firstError.empty()) out.error += ": " + ctx.firstError;
    return out;
}

// The tile's own grid: the tile and its border, in cells and world units.
rcConfig tileConfig(const NavTileInput& in) {
    rcConfig cfg = in.config;
    // With 128-cell tiles, a 5-cell border and 0.3 m cells the grid is 138 cells wide and reaches
    // 1.5 m past the tile on each side. Height gets no border. The extra ring lets erosion and
    // region building see the geometry just outside, so that neighbouring tiles agree along their
    // shared edge.
    const float border = cfg.borderSize * cfg.cs;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    rcVcopy(cfg.bmin, in.tileMin);
    rcVcopy(cfg.bmax, in.tileMax);
    cfg.bmin[0] -= border;
    cfg.bmin[2] -= border;
    cfg.bmax[0] += border;
    cfg.bmax[2] += border;
    return cfg;
}

// Rasterise: the tile's triangles into a heightfield of solid spans.
RecastPtr<rcHeightfield> rasterise(ErrorContext& ctx, const rcConfig& cfg, const NavTileInput& in,
                                   const char*& failed) {
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        failed = "heightfield";
        return nullptr;
    }
    const int triangleCount = static_cast<int>(in.triangles->size() / 3);
    // Recast reads one area id per triangle, so `areas` needs at least triangleCount entries. The
    // climb height decides whose area id survives when overlapping spans merge.
    if (!rcRasterizeTriangles(&ctx, in.vertices, in.vertexCount, in.triangles->data(), in.areas->data(), triangleCount,
                              *solid, cfg.walkableClimb)) {
        failed = "rasterisation";
        return nullptr;
    }
    return solid;
}

// Filter: walkable spans an agent cannot stand on (ledges, low headroom) are dropped, low
// obstacles stepped over are kept, and ground under anything solid is marked roofed.
void filterSpans(ErrorContext& ctx, const rcConfig& cfg, rcHeightfield& solid) {
    // The order matters. This first filter can make an obstacle's span walkable, and the next two
    // must still be able to reject that span as a ledge or for lack of headroom. It also copies
    // the area id from the span below, so marking roofs earlier would hand Roofed to a kerb that
    // stands under open sky.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, solid);
    markRoofedSpans(solid);
}

// Regions: the open spans compacted, eroded by the agent radius and split into regions.
// Null with `failed` set on failure; an empty compact heightfield means no ground.
RecastPtr<rcCompactHeightfield> buildRegions(ErrorContext& ctx, const rcConfig& cfg, rcHeightfield& solid,
                                             const char*& failed) {
    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, solid, *chf)) {
        failed = "compact heightfield";
        return nullptr;
    }
    // Only walkable spans are counted here. The non-null return lets the caller tell bare
    // obstacles from a failure.
    if (chf->spanCount == 0) return chf;
    // Erosion comes before the regions, so that no region includes cells too close to a wall. The
    // radius is in cells, not metres.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        failed = "erosion";
        return nullptr;
    }
    // Layer partitioning needs no distance field, which is why none is built first.
    if (!rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea)) {
        failed = "regions";
        return nullptr;
    }
    return chf;
}

// Contours: each region's outline, simplified.
RecastPtr<rcContourSet> traceContours(ErrorContext& ctx, const rcConfig& cfg, rcCompactHeightfield& chf,
                                      const char*& failed) {
    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    // The flag splits long edges only along walls; edges shared by two regions keep their length.
    if (!contours || !rcBuildContours(&ctx, chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours,
                                      RC_CONTOUR_TESS_WALL_EDGES)) {
        failed = "contours";
        return nullptr;
    }
    return contours;
}

// Polygon mesh: the outlines cut into convex polygons, every one walkable.
RecastPtr<rcPolyMesh> buildPolygons(ErrorContext& ctx, const rcConfig& cfg, rcContourSet& contours,
                                    const char*& failed) {
    RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, contours, cfg.maxVertsPerPoly, *polys)) {
        failed = "polygon mesh";
        return nullptr;
    }
    // Recast leaves the flags for the caller to fill, and the default query filter refuses a
    // polygon whose flags are zero.
    for (int i = 0; i < polys->npolys; ++i) polys->flags[i] = NavPolyFlag::Walk;
    return polys;
}

// Detail mesh: the polygons' heights sampled from the heightfield.
RecastPtr<rcPolyMeshDetail> buildDetail(ErrorContext& ctx, const rcConfig& cfg, const rcPolyMesh& polys,
                                        const rcCompactHeightfield& chf, const char*& failed) {
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, polys, chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        failed = "detail mesh";
        return nullptr;
    }
    return detail;
}

// Detour data: the polygon and detail meshes packed into one tile of the navmesh.
NavTileData detourData(const rcConfig& cfg, const NavTileInput& in, const rcPolyMesh& polys,
                       const rcPolyMeshDetail& detail) {
    // Zeroed first, so the fields not set below, such as the off-mesh connections, mean "none".
    dtNavMeshCreateParams params{};
    params.verts = polys.verts;
    params.vertCount = polys.nverts;
    params.polys = polys.polys;
    params.polyAreas = polys.areas;
    params.polyFlags = polys.flags;
    params.polyCount = polys.npolys;
    params.nvp = polys.nvp;
    params.detailMeshes = detail.meshes;
    params.detailVerts = detail.verts;
    params.detailVertsCount = detail.nverts;
    params.detailTris = detail.tris;
    params.detailTriCount = detail.ntris;
    // These three are in metres, whereas their namesakes in `cfg` are counted in cells.
    params.walkableHeight = in.agentHeight;
    params.walkableRadius = in.agentRadius;
    params.walkableClimb = in.agentClimb;
    params.tileX = in.tileX;
    // Detour's second tile coordinate runs along world Z.
    params.tileY = in.tileZ;
    params.tileLayer = 0;
    // Recast took the border off these bounds when it traced the contours, so they frame the tile
    // itself and not the widened grid.
    rcVcopy(params.bmin, polys.bmin);
    rcVcopy(params.bmax, polys.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    NavTileData out;
    if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
        out.error = "tile data could not be created";
        out.data = nullptr;
        out.size = 0;
    }
    return out;
}

}  // namespace

NavTileData buildNavTile(const NavTileInput& in) {
    ErrorContext ctx;
    const rcConfig cfg = tileConfig(in);
    const char* failed = nullptr;

    RecastPtr<rcHeightfield> solid = rasterise(ctx, cfg, in, failed);
    if (!solid) return fail(ctx, failed);
    filterSpans(ctx, cfg, *solid);
    RecastPtr<rcCompactHeightfield> chf = buildRegions(ctx, cfg, *solid, failed);
    if (!chf) return fail(ctx, failed);
    // The compact heightfield holds its own copy of what later stages need, so the solid one can
    // go before they allocate.
    solid.reset();
    if (chf->spanCount == 0) return {};

    RecastPtr<rcContourSet> contours = traceContours(ctx, cfg, *chf, failed);
    if (!contours) return fail(ctx, failed);
    if (contours->nconts == 0) return {};
    RecastPtr<rcPolyMesh> polys = buildPolygons(ctx, cfg, *contours, failed);
    if (!polys) return fail(ctx, failed);
    if (polys->npolys == 0) return {};
    RecastPtr<rcPolyMeshDetail> detail = buildDetail(ctx, cfg, *polys, *chf, failed);
    if (!detail) return fail(ctx, failed);
    // Freed only now, because the detail stage still samples heights from it.
    chf.reset();
    contours.reset();

    // Detour indexes a tile's vertices with 16 bits and refuses 65535 or more. Testing first gives
    // a message that names the remedy.
    if (polys->nverts >= 0xffff) {
        NavTileData out;
        out.error = "too many vertices in one tile; lower the tile size";
        return out;
    }
    return detourData(cfg, in, *polys, *detail);
}

}  // namespace engine
