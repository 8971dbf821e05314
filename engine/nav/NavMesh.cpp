/*
 * Turns a triangle soup into a tiled Detour navmesh and finds nearest points and routes on it.
 * NavMesh::build runs a fixed chain: check the input, mark level ground, size the tile grid, sort
 * triangles into tiles, build the tiles on several threads, then add them to the mesh on the
 * calling thread. Later steps index vertices without bounds tests, relying on the checks at the
 * start. Polygon flags of zero mean closed ground, which the queries skip. The path query keeps
 * its search state inside itself, so path calls on one NavMesh must not overlap across threads.
 */
#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include <fmt/format.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "engine/core/Math.h"
#include "engine/nav/NavTileBuilder.h"

namespace engine {

namespace {

// Detour packs tile, polygon and salt into a 32-bit reference and wants at least 10 salt
// bits, which leaves 22 for tiles and polygons together.
constexpr int kRefBits = 22;
// Keep at least this many bits for polygons per tile (4096) by growing the tile size.
constexpr int kMinPolyBits = 10;
// Search nodes of the path query: the most Detour allows, so routes across a city fit.
constexpr int kQueryNodes = 65535;
// A corridor with more polygons than this is cut short, and findPath then reports the route as
// incomplete.
constexpr int kMaxPathPolys = 8192;
constexpr int kMaxStraightPoints = 1024;

// The smallest number of bits that can number `count` things: 1 gives 0, 5 gives 3, 8 gives 3.
int bitsFor(int count) {
    int bits = 0;
    while ((1 << bits) < count) ++bits;
    return bits;
}

std::string checkSettings(const NavMeshSettings& s) {
    // The finite test is needed beside the comparison, since infinity is above 0 too.
    auto positive = [](float v) { return std::isfinite(v) && v > 0; };
    if (!positive(s.agentRadius)) return "agent radius must be above 0";
    if (!positive(s.agentHeight)) return "agent height must be above 0";
    // A climb of 0 is allowed: it means agents take no steps at all. NaN fails every comparison,
    // so it has to be caught by isfinite first.
    if (!std::isfinite(s.agentMaxClimb) || s.agentMaxClimb < 0) return "agent climb must be 0 or more";
    if (!std::isfinite(s.agentMaxSlope) || s.agentMaxSlope <= 0 || s.agentMaxSlope >= 90)
        return "agent slope must be between 0 and 90 degrees";
    if (!positive(s.cellSize) || !positive(s.cellHeight)) return "cell size and cell height must be above 0";
    if (s.tileSize < 16 || s.tileSize > 1024) return "tile size must be 16 to 1024 cells";
    if (!std::isfinite(s.minRegionArea) || s.minRegionArea < 0) return "minimum region area must be 0 or more";
    if (!positive(s.maxEdgeLength)) return "maximum edge length must be above 0";
    if (!positive(s.maxSimplificationError)) return "simplification error must be above 0";
    return {};
}

std::string checkGeometry(const NavGeometry& g) {
    if (g.vertices.empty() || g.indices.empty()) return "no triangles";
    if (g.vertices.size() % 3 != 0) return "vertex array length is not a multiple of 3";
    if (g.indices.size() % 3 != 0) return "index count is not a multiple of 3";
    // triangleAreas reads one flag per triangle without looking at the array's length.
    if (g.walkable.size() != g.triangleCount())
        return fmt::format("{} walkable flags for {} triangles", g.walkable.size(), g.triangleCount());
    // Vertex counts and indices are handed on as int and multiplied by 3 to reach the coordinates,
    // which must not overflow.
    if (g.vertexCount() > static_cast<size_t>(INT32_MAX / 3)) return "too many vertices";
    for (size_t i = 0; i < g.vertices.size(); ++i)
        if (!std::isfinite(g.vertices[i])) return fmt::format("vertex {} is not finite", i / 3);
    // From here on indices are used directly as offsets into the vertex array, so one bad index
    // would read outside it.
    for (size_t i = 0; i < g.indices.size(); ++i)
        if (g.indices[i] >= g.vertexCount())
            return fmt::format("triangle {} uses vertex {} of {}", i / 3, g.indices[i], g.vertexCount());
    return {};
}

// Area id per triangle: open ground where flagged and not too steep, else nothing.
std::vector<unsigned char> triangleAreas(const NavGeometry& g, float maxSlopeDegrees) {
    // The upward part of a unit normal is the cosine of the slope. At 45 degrees the limit is
    // about 0.707, so a 30 degree ramp (0.866) passes and a 60 degree one (0.5) does not.
    const float minUp = std::cos(maxSlopeDegrees * kPi / 180.0f);
    std::vector<unsigned char> areas(g.triangleCount(), RC_NULL_AREA);
    const float* v = g.vertices.data();
    for (size_t t = 0; t < areas.size(); ++t) {
        if (!g.walkable[t]) continue;
        const float* a = v + g.indices[t * 3] * 3;
        const float* b = v + g.indices[t * 3 + 1] * 3;
        const float* c = v + g.indices[t * 3 + 2] * 3;
        float e0[3], e1[3], n[3];
        rcVsub(e0, b, a);
        rcVsub(e1, c, a);
        rcVcross(n, e0, e1);
        // Zero for a triangle without area; it keeps the null area and the division below is
        // skipped.
        const float len = std::sqrt(rcVdot(n, n));
        // Either winding counts: ground is judged by how level it is, not which way it faces.
        if (len > 0 && std::fabs(n[1]) / len >= minUp) areas[t] = NavArea::Open;
    }
    return areas;
}

// Switches off polygons that cannot reach open ground through polygon links.
void dropEnclosedGround(dtNavMesh& mesh) {
    // A flood fill: it starts from the open polygons, follows links from polygon to polygon, and
    // closes whatever it never reached. The polygons stay in the mesh, only their flags change.
    std::vector<dtPolyRef> frontier;
    std::vector<std::vector<char>> seen(mesh.getMaxTiles());
    // Detour's public getTile by index is the const one; the non-const overload is private, so the
    // call has to go through a const reference.
    const dtNavMesh& cmesh = mesh;
    for (int i = 0; i < cmesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = cmesh.getTile(i);
        if (!tile || !tile->header) continue;
        seen[i].assign(tile->header->polyCount, 0);
        // The tile's reference with polygon index 0. The index sits in the lowest bits, so OR-ing
        // it in gives the reference of a single polygon.
        const dtPolyRef base = mesh.getPolyRefBase(tile);
        for (int p = 0; p < tile->header->polyCount; ++p)
            if (tile->polys[p].getArea() == NavArea::Open) {
                seen[i][p] = 1;
                frontier.push_back(base | static_cast<dtPolyRef>(p));
            }
    }
    if (frontier.empty()) return;  // all of it is roofed over: keep it as it is
    while (!frontier.empty()) {
        const dtPolyRef ref = frontier.back();
        frontier.pop_back();
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        // The unchecked look-up will do, as the references come from the mesh's own tiles and
        // links.
        mesh.getTileAndPolyByRefUnsafe(ref, &tile, &poly);
        // A polygon's links form a list ended by DT_NULL_LINK and include those across tile
        // borders, so the fill passes from tile to tile.
        for (unsigned int l = poly->firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
            const dtPolyRef next = tile->links[l].ref;
            if (!next) continue;
            unsigned int salt, ti, pi;
            mesh.decodePolyId(next, salt, ti, pi);
            if (seen[ti][pi]) continue;
            // Marked when pushed, not when popped, so a polygon enters the frontier once even if
            // several neighbours lead to it.
            seen[ti][pi] = 1;
            frontier.push_back(next);
        }
    }
    for (int i = 0; i < cmesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = cmesh.getTile(i);
        if (!tile || !tile->header) continue;
        const dtPolyRef base = mesh.getPolyRefBase(tile);
        for (int p = 0; p < tile->header->polyCount; ++p)
            if (!seen[i][p]) mesh.setPolyFlags(base | static_cast<dtPolyRef>(p), 0);
    }
}

// The tile grid over the geometry's footprint, in world units.
struct TileGrid {
    float bmin[3]{}, bmax[3]{};
    int tileSize = 0;
    int tilesX = 0, tilesZ = 0;
    float tileWorld = 0;

    int count() const { return tilesX * tilesZ; }
};

// Bounds and tiles: tiles grow until Detour's references have room. Empty when it fits,
// else why not.
std::string planTileGrid(const NavGeometry& geometry, const NavMeshSettings& settings, TileGrid& grid) {
    rcCalcBounds(geometry.vertices.data(), static_cast<int>(geometry.vertexCount()), grid.bmin, grid.bmax);
    // Room above the highest surface so its spans are not clipped.
    grid.bmax[1] += settings.agentHeight;
    // Recast keeps span heights in a limited number of bits, counted in cells, so a taller scene
    // needs a larger cell height.
    if ((grid.bmax[1] - grid.bmin[1]) / settings.cellHeight >= RC_SPAN_MAX_HEIGHT)
        return fmt::format("navmesh geometry: {:.0f} m tall, more than {:.0f} m at this cell height",
                           grid.bmax[1] - grid.bmin[1], RC_SPAN_MAX_HEIGHT * settings.cellHeight);
    int tileSize = settings.tileSize;
    const double extentX = double(grid.bmax[0]) - grid.bmin[0];
    const double extentZ = double(grid.bmax[2]) - grid.bmin[2];
    // Doubling the tile size cuts the tile count to about a quarter. For 2000 x 2000 m at cell
    // size 0.25, 64 cells make 16 m tiles and 125 x 125 = 15625 of them, too many; 128 cells make
    // 32 m tiles and 63 x 63 = 3969, which fits.
    for (;;) {
        const double tileWorld = double(tileSize) * settings.cellSize;
        // At least one tile, even when the geometry has no width along an axis. The counts stay
        // double until the limit is checked, so a huge extent cannot overflow an int.
        const double tx = std::max(1.0, std::ceil(extentX / tileWorld));
        const double tz = std::max(1.0, std::ceil(extentZ / tileWorld));
        // The limit is 1 << 12 = 4096 tiles, which leaves each of them at least 10 bits, or 1024
        // polygons.
        if (tx * tz <= double(1 << (kRefBits - kMinPolyBits))) {
            grid.tilesX = int(tx);
            grid.tilesZ = int(tz);
            break;
        }
        if (tileSize >= 1024)
            return fmt::format("navmesh geometry: {:.0f} x {:.0f} m is too large for cell size {}", extentX, extentZ,
                               settings.cellSize);
        tileSize *= 2;
    }
    grid.tileSize = tileSize;
    grid.tileWorld = tileSize * settings.cellSize;
    return {};
}

// Recast's settings, shared by every tile, in cells.
rcConfig recastConfig(const NavMeshSettings& settings, int tileSize) {
    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the cell grid never lets an agent
    // through where the settings would not. With 0.3 m cells a 0.4 m radius becomes 2 cells, and
    // with 0.2 m cell height a 0.5 m climb becomes 2 cells, 0.4 m.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(settings.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = settings.maxSimplificationError;
    // Recast counts region areas in cells, so square metres are divided by the area of one cell: 2
    // m2 at cell size 0.25 is 32 cells.
    cfg.minRegionArea = static_cast<int>(settings.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(20.0f / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = tileSize;
    // Tiles are rasterised with a rim of their neighbours' ground, so that shrinking by the agent
    // radius and splitting into regions come out alike on both sides of a seam. A radius of 2
    // cells gives a rim of 5.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    return cfg;
}

// The triangles each tile gets: those whose footprint touches it or its border.
struct TileBins {
    // Vertex indices, three per triangle, in step with `areas`, which has one entry per triangle.
    // Tiles are stored row by row: x + z * tilesX.
    std::vector<std::vector<int>> triangles;
    std::vector<std::vector<unsigned char>> areas;
    std::vector<char> hasGround;
};

TileBins binTriangles(const NavGeometry& geometry, const std::vector<unsigned char>& areas, const TileGrid& grid,
                      float border) {
    TileBins bins;
    bins.triangles.resize(grid.count());
    bins.areas.resize(grid.count());
    bins.hasGround.assign(grid.count(), 0);
    // Clamped because a widened triangle reaches past the grid, and a point on the far edge falls
    // one tile beyond it: with three 16 m tiles, 48 m gives index 3, which becomes 2.
    auto tileIndex = [&](float coord, float origin, int count) {
        return std::clamp(static_cast<int>(std::floor((coord - origin) / grid.tileWorld)), 0, count - 1);
    };
    const float* verts = geometry.vertices.data();
    for (size_t t = 0; t < geometry.triangleCount(); ++t) {
        const uint32_t* idx = &geometry.indices[t * 3];
        float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
        for (int k = 0; k < 3; ++k) {
            const float* p = verts + idx[k] * 3;
            lo[0] = std::min(lo[0], p[0]);
            hi[0] = std::max(hi[0], p[0]);
            lo[1] = std::min(lo[1], p[2]);
            hi[1] = std::max(hi[1], p[2]);
        }
        // Widening by the border also puts a triangle into tiles that only see it in their rim.
        // With 16 m tiles and a 1.25 m border, one spanning 15 to 15.5 m goes to tiles 0 and 1.
        const int x0 = tileIndex(lo[0] - border, grid.bmin[0], grid.tilesX);
        const int x1 = tileIndex(hi[0] + border, grid.bmin[0], grid.tilesX);
        const int z0 = tileIndex(lo[1] - border, grid.bmin[2], grid.tilesZ);
        const int z1 = tileIndex(hi[1] + border, grid.bmin[2], grid.tilesZ);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                const int i = z * grid.tilesX + x;
                bins.triangles[i].insert(bins.triangles[i].end(), {int(idx[0]), int(idx[1]), int(idx[2])});
                bins.areas[i].push_back(areas[t]);
                // Obstacles are binned as well, but they alone do not make a tile worth building.
                if (areas[t]) bins.hasGround[i] = 1;
            }
    }
    return bins;
}

// Builds the tiles that hold ground, in parallel: each worker takes the next tile index.
std::vector<NavTileData> buildTiles(const NavGeometry& geometry, const NavMeshSettings& settings, const TileGrid& grid,
                                    const rcConfig& cfg, const TileBins& bins) {
    const int tileCount = grid.count();
    std::vector<NavTileData> tiles(tileCount);
    // Handing out indices from one atomic counter gives each tile to exactly one worker. Workers
    // therefore write to different elements of `tiles` and need no lock; everything else they
    // share is only read.
    std::atomic<int> next{0};
    auto work = [&] {
        for (int i = next++; i < tileCount; i = next++) {
            // The entry stays as default constructed, without data, and addTiles passes over it.
            if (!bins.hasGround[i]) continue;
            NavTileInput in;
            in.config = cfg;
            in.tileX = i % grid.tilesX;
            in.tileZ = i / grid.tilesX;
            in.tileMin[0] = grid.bmin[0] + in.tileX * grid.tileWorld;
            in.tileMin[1] = grid.bmin[1];
            in.tileMin[2] = grid.bmin[2] + in.tileZ * grid.tileWorld;
            in.tileMax[0] = in.tileMin[0] + grid.tileWorld;
            in.tileMax[1] = grid.bmax[1];
            in.tileMax[2] = in.tileMin[2] + grid.tileWorld;
            in.vertices = geometry.vertices.data();
            in.vertexCount = static_cast<int>(geometry.vertexCount());
            // Only borrowed: the bins have to outlive the workers, which they do as all are joined
            // before the function returns.
            in.triangles = &bins.triangles[i];
            in.areas = &bins.areas[i];
            in.agentHeight = settings.agentHeight;
            in.agentRadius = settings.agentRadius;
            in.agentClimb = settings.agentMaxClimb;
            tiles[i] = buildNavTile(in);
        }
    };
    // hardware_concurrency may return 0 when it does not know; the clamp turns that into one
    // thread, and never starts more threads than there are tiles.
    int threads = settings.threads > 0 ? settings.threads : static_cast<int>(std::thread::hardware_concurrency());
    threads = std::clamp(threads, 1, std::max(1, tileCount));
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread takes a share of the work itself.
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    return tiles;
}

// Hands the built tiles to a Detour mesh laid over the grid. Empty when all went in.
std::string addTiles(dtNavMesh& mesh, const TileGrid& grid, std::vector<NavTileData>& tiles) {
    dtNavMeshParams params{};
    rcVcopy(params.orig, grid.bmin);
    params.tileWidth = grid.tileWorld;
    params.tileHeight = grid.tileWorld;
    // The tile numbers take only the bits they need and polygons get the rest. For example 10
    // tiles need 4 bits, leaving 18, or 262144 polygons per tile.
    const int tileBits = bitsFor(grid.count());
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (kRefBits - tileBits);
    if (dtStatusFailed(mesh.init(&params))) return "navmesh: Detour rejected the tile grid";
    for (int i = 0; i < grid.count(); ++i) {
        if (!tiles[i].data) continue;
        const int size = tiles[i].size;
        unsigned char* data = tiles[i].release();
        // With DT_TILE_FREE_DATA the mesh owns the data and frees it, but only once addTile has
        // succeeded. After a failure it is still ours, hence the dtFree.
        if (dtStatusFailed(mesh.addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            return fmt::format("navmesh tile ({}, {}): more than {} polygons", i % grid.tilesX, i / grid.tilesX,
                               params.maxPolys);
        }
    }
    return {};
}

}  // namespace

// Checks, walkable ground, tile grid, triangles to tiles, the tiles (NavTileBuilder), then
// the Detour mesh and its path query.
NavMeshResult NavMesh::build(const NavGeometry& geometry, const NavMeshSettings& settings) {
    NavMeshResult result;
    if (std::string e = checkSettings(settings); !e.empty()) {
        result.error = "navmesh settings: " + e;
        return result;
    }
    if (std::string e = checkGeometry(geometry); !e.empty()) {
        result.error = "navmesh geometry: " + e;
        return result;
    }
    const std::vector<unsigned char> areas = triangleAreas(geometry, settings.agentMaxSlope);
    // Cheaper to find out here than after every tile has been built for nothing.
    if (std::none_of(areas.begin(), areas.end(), [](unsigned char a) { return a; })) {
        result.error = "navmesh geometry: no walkable ground (no ground triangle is level enough)";
        return result;
    }
    TileGrid grid;
    if (std::string e = planTileGrid(geometry, settings, grid); !e.empty()) {
        result.error = std::move(e);
        return result;
    }
    const rcConfig cfg = recastConfig(settings, grid.tileSize);
    // The border is in cells and the triangles are in metres, so it is converted here.
    const TileBins bins = binTriangles(geometry, areas, grid, cfg.borderSize * cfg.cs);
    std::vector<NavTileData> tiles = buildTiles(geometry, settings, grid, cfg, bins);
    // Looked at in tile order after all workers are done, so the same input reports the same tile
    // whichever thread failed first.
    for (int i = 0; i < grid.count(); ++i)
        if (!tiles[i].error.empty()) {
            result.error = fmt::format("navmesh tile ({}, {}): {}", i % grid.tilesX, i / grid.tilesX, tiles[i].error);
            return result;
        }

    std::shared_ptr<NavMesh> nav(new NavMesh());
    nav->settings_ = settings;
    // The size really used, which may be larger than the one asked for.
    nav->settings_.tileSize = grid.tileSize;
    nav->mesh_ = dtAllocNavMesh();
    nav->query_ = dtAllocNavMeshQuery();
    // Either may be null here: leaving drops the last reference to `nav`, and the Detour free
    // functions called by the destructor accept null.
    if (!nav->mesh_ || !nav->query_) {
        result.error = "navmesh: out of memory";
        return result;
    }
    if (std::string e = addTiles(*nav->mesh_, grid, tiles); !e.empty()) {
        result.error = std::move(e);
        return result;
    }
    // Has to follow addTiles, since links between tiles exist only once the tiles are in, and come
    // before the count below, which goes by the flags.
    if (settings.dropEnclosedGround) dropEnclosedGround(*nav->mesh_);
    if (dtStatusFailed(nav->query_->init(nav->mesh_, kQueryNodes))) {
        result.error = "navmesh: path query could not be created";
        return result;
    }
    if (nav->walkablePolygonCount() == 0) {
        result.error = "navmesh: no walkable area is left once the agent radius is kept clear of obstacles";
        return result;
    }
    result.mesh = std::move(nav);
    return result;
}

NavMesh::~NavMesh() {
    // The query points at the mesh, so it goes first. Freeing the mesh also frees the tile data it
    // took over in addTiles.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

int NavMesh::tileCount() const {
    const dtNavMesh* m = mesh_;
    int count = 0;
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (const dtMeshTile* t = m->getTile(i); t && t->header && t->header->polyCount > 0) ++count;
    return count;
}

int NavMesh::walkablePolygonCount() const {
    const dtNavMesh* m = mesh_;
    int count = 0;
    for (int i = 0; i < m->getMaxTiles(); ++i) {
        const dtMeshTile* t = m->getTile(i);
        if (!t || !t->header) continue;
        // Ground closed by dropEnclosedGround has flags 0 and is not counted.
        for (int p = 0; p < t->header->polyCount; ++p)
            if (t->polys[p].flags != 0) ++count;
    }
    return count;
}

std::optional<NavPoint> NavMesh::findNearest(const NavPoint& point, const NavPoint& halfExtents) const {
    const float center[3] = {point.x, point.y, point.z};
    const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    if (!std::isfinite(center[0]) || !std::isfinite(center[1]) || !std::isfinite(center[2])) return std::nullopt;
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour also reports success when the search box holds no polygon; the reference then stays
    // 0.
    if (dtStatusFailed(query_->findNearestPoly(center, extents, &filter, &ref, nearest)) || !ref) return std::nullopt;
    return NavPoint{nearest[0], nearest[1], nearest[2]};
}

NavPath NavMesh::findPath(const NavPoint& start, const NavPoint& goal, const NavPoint& halfExtents) const {
    NavPath path;
    const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    const float startIn[3] = {start.x, start.y, start.z};
    const float goalIn[3] = {goal.x, goal.y, goal.z};
    for (float v : startIn)
        if (!std::isfinite(v)) return path;
    for (float v : goalIn)
        if (!std::isfinite(v)) return path;
    dtQueryFilter filter;
    dtPolyRef startRef = 0, goalRef = 0;
    float startPos[3], goalPos[3];
    // The status is not needed: when the search fails or finds nothing, the reference keeps its 0
    // and is caught below.
    query_->findNearestPoly(startIn, extents, &filter, &startRef, startPos);
    query_->findNearestPoly(goalIn, extents, &filter, &goalRef, goalPos);
    if (!startRef || !goalRef) return path;

    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int polyCount = 0;
    // First stage: a corridor of neighbouring polygons. If the goal cannot be reached, Detour
    // returns the way to the polygon it found closest to it and marks the result as partial.
    const dtStatus status =
        query_->findPath(startRef, goalRef, startPos, goalPos, &filter, polys.data(), &polyCount, kMaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0) return path;
    float endPos[3];
    rcVcopy(endPos, goalPos);
    path.complete = polys[polyCount - 1] == goalRef && !dtStatusDetail(status, DT_PARTIAL_RESULT);
    // The corridor stops short of the goal, so the route ends at the point of its last polygon
    // closest to the goal. The corner search below needs an end that lies within the corridor.
    if (polys[polyCount - 1] != goalRef) query_->closestPointOnPoly(polys[polyCount - 1], goalPos, endPos, nullptr);

    std::vector<float> straight(kMaxStraightPoints * 3);
    int straightCount = 0;
    // Second stage: pulls the corridor tight into corner points. The first point is the start
    // moved onto the mesh, not the caller's own `start`.
    const dtStatus straightStatus = query_->findStraightPath(startPos, endPos, polys.data(), polyCount, straight.data(),
                                                             nullptr, nullptr, &straightCount, kMaxStraightPoints);
    if (dtStatusFailed(straightStatus)) return path;
    // More corners than the buffer holds: the points up to there are kept, but they no longer lead
    // all the way.
    if (dtStatusDetail(straightStatus, DT_BUFFER_TOO_SMALL)) path.complete = false;
    path.points.reserve(straightCount);
    for (int i = 0; i < straightCount; ++i)
        path.points.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    return path;
}

}  // namespace engine
