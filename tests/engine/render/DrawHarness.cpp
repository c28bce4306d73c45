/*
 * Builds a random keyframed model, draws it through a render function, and works out separately
 * the vertex bytes and batch sizes that the draw should yield. DrawModel writes its numbers to a
 * model file, loads that file and keeps both, so Issue draws the loaded data while Reference
 * computes from the written numbers. FlushRecorder copies what reaches each array draw along with
 * the GL state at that moment. Its Stream has the same byte layout as Reference's result, and its
 * Counts the same form as ExpectedCounts.
 */
#include "tests/engine/render/DrawHarness.h"

#include <cmath>
#include <cstring>
#include <random>

#include "engine/math/NormalTable.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace drawtest {

namespace {

using testsupport::MmdMeshFrame;
using testsupport::MmdTriangle;
using testsupport::MmdVertex;

// Written out independently of the engine's fixed-point class: floor division of the
// exact product, then the low 32 bits.
std::int32_t Wrap(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v))); }

// Integer division truncates toward zero, so a negative value with a remainder needs one more step
// down: -1 gives 0 and then -1, and -65537 gives -1 and then -2.
std::int32_t FloorShift16(std::int64_t v) {
    std::int64_t q = v / 65536;
    if (v % 65536 != 0 && v < 0) --q;
    return Wrap(q);
}

std::int32_t Product(std::int32_t a, std::int32_t b) { return FloorShift16(static_cast<std::int64_t>(a) * b); }
// The sum is formed in 64 bits because signed 32-bit overflow is undefined in C++; Wrap then
// brings it back to 32 bits.
std::int32_t Plus(std::int32_t a, std::int32_t b) { return Wrap(static_cast<std::int64_t>(a) + b); }
// 65536 stands for 1.0, so 16384 (0.25) gives 49152 (0.75). A weight outside 0 to 65536 is not
// clamped: -65536 gives 131072.
std::int32_t Complement(std::int32_t x) { return Wrap(65536 - static_cast<std::int64_t>(x)); }
std::int32_t RawOf(double v) { return static_cast<std::int32_t>(std::llround(v * 65536.0)); }

// One keyframe as the reference sees it: the written model's numbers and the stored colour word.
struct Key {
    // Stays null for an absent key; the draw methods test it before they read any vertex or
    // compare colour words.
    const MmdMeshFrame* frame = nullptr;
    std::uint32_t colourWord = 0;

    std::int32_t Coordinate(std::uint32_t v, int axis) const {
        const MmdVertex& vertex = frame->vertices.at(v);
        const std::int64_t byte = axis == 0 ? vertex.x : axis == 1 ? vertex.y : vertex.z;
        // Only the final sum is cut to 32 bits. With offset 1.0 and scale 0.5, byte 3 gives 65536
        // + 3 * 32768 = 163840, which is 2.5.
        return Wrap(RawOf(frame->offset[axis]) + byte * RawOf(frame->scale[axis]));
    }
    std::uint8_t Channel(std::uint32_t v, int channel) const {
        // Channel 0 is the top byte of the colour, so 0x11223344 yields 0x11, 0x22, 0x33, 0x44 for
        // channels 0 to 3, whatever the host's byte order.
        return static_cast<std::uint8_t>(frame->colors.at(v) >> (24 - 8 * channel));
    }
};

// x weighed by f plus y weighed by 1.0 - f, each product cut to 32 bits, the whole part's
// low byte.
std::uint8_t Mix(std::uint32_t x, std::uint32_t y, std::int32_t f) {
    // With x = 200, y = 100 and f = 16384 the products are 3276800 and 4915200; their sum 8192000
    // shifts down to 125.
    const std::int32_t sum = Plus(Wrap(static_cast<std::int64_t>(x) * f), Wrap(static_cast<std::int64_t>(y) * Complement(f)));
    return static_cast<std::uint8_t>(FloorShift16(sum));
}

// Collects the output bytes and answers which optional parts the mask asks for. Positions have no
// bit because they are written for every corner; the order within a vertex is position, normal,
// texture, colour, and is kept by the callers.
class Writer {
public:
    explicit Writer(std::uint32_t mask) : m_mask(mask) {}
    bool Normals() const { return (m_mask & 8) != 0; }
    bool Texture() const { return (m_mask & 1) != 0; }
    bool Colours() const { return (m_mask & 16) != 0; }
    void Int(std::int32_t v) {
        unsigned char b[4];
        // Copies the value in the host's own byte order, as it would lie in a vertex buffer in
        // memory.
        std::memcpy(b, &v, 4);
        bytes.insert(bytes.end(), b, b + 4);
    }
    void Byte(std::uint8_t v) { bytes.push_back(v); }
    std::vector<unsigned char> bytes;

private:
    std::uint32_t m_mask;
};

// v picks position, normal and colour, while c picks the texture coordinate; the two indices are
// independent.
struct Corner {
    std::uint32_t v;
    std::uint32_t c;
};

// The corners of every triangle of the written model's one sub-mesh, in drawing order.
std::vector<Corner> Corners(const testsupport::ModelFileSpec& spec) {
    std::vector<Corner> corners;
    for (const MmdTriangle& t : spec.meshes.at(0).subMeshes.at(0).triangles)
        for (int k = 0; k < 3; ++k) corners.push_back(Corner{t.v[k], t.t[k]});
    return corners;
}

void PutNormal(Writer& out, const Key& key, std::uint32_t v) {
    const mw::Vector3& n = mw::g_NormalTable[key.frame->vertices.at(v).normal];
    out.Int(n.x.Raw());
    out.Int(n.y.Raw());
    out.Int(n.z.Raw());
}

void PutTexture(Writer& out, const Key& key, std::uint32_t c) {
    out.Int(RawOf(key.frame->texCoords.at(c).first));
    out.Int(RawOf(key.frame->texCoords.at(c).second));
}

void PutColour(Writer& out, const Key& key, std::uint32_t v) {
    for (int ch = 0; ch < 4; ++ch) out.Byte(key.Channel(v, ch));
}

class ReferenceDraw {
public:
    // Keeps a reference to the model, which must outlive this object. The output grows with each
    // Run, so a fresh object is needed for each separate result.
    ReferenceDraw(std::uint32_t mask, const DrawModel& model) : m_out(mask), m_model(model) {}

    std::vector<unsigned char> Run(const DrawCall& call) {
        // All four keys are resolved whatever the form, so entries a form does not use must still
        // be negative or valid indices; at() throws for one past the end.
        const Key a = KeyAt(call.key[0]), b = KeyAt(call.key[1]), c = KeyAt(call.key[2]), d = KeyAt(call.key[3]);
        if (call.form == 1) Single(a);
        else if (call.form == 2) Two(a, b, call.t);
        else Four(a, b, call.t, c, d, call.t2, call.w);
        return m_out.bytes;
    }

private:
    Key KeyAt(int k) const {
        Key key;
        if (k < 0) return key;
        key.frame = &m_model.Spec().keyFrames.at(static_cast<std::size_t>(k)).meshes.at(0);
        // Taken from the loaded file, not the written numbers. Equal words in two keys mean shared
        // colours, which selects copying over mixing.
        key.colourWord = m_model.Key(k)->colorOffset;
        return key;
    }

    void Single(const Key& k) {
        if (!k.frame) return;
        for (const Corner& corner : Corners(m_model.Spec())) {
            for (int axis = 0; axis < 3; ++axis) m_out.Int(k.Coordinate(corner.v, axis));
            if (m_out.Normals()) PutNormal(m_out, k, corner.v);
            if (m_out.Texture()) PutTexture(m_out, k, corner.c);
            if (m_out.Colours()) PutColour(m_out, k, corner.v);
        }
    }

    void Two(const Key& a, const Key& b, std::int32_t t) {
        // The end weights are settled before the null tests, so t = 65536 with no first key writes
        // nothing, even if the second exists. Likewise t = 0 takes the second key entirely,
        // including its texture coordinates.
        if (t == 65536) return Single(a);
        if (t == 0 || !a.frame) return Single(b);
        if (!b.frame) return Single(a);
        const std::int32_t u = Complement(t);
        for (const Corner& corner : Corners(m_model.Spec())) {
            for (int axis = 0; axis < 3; ++axis)
                m_out.Int(Plus(Product(b.Coordinate(corner.v, axis), u), Product(a.Coordinate(corner.v, axis), t)));
            // Normals are not blended: the heavier key supplies them, and an even split at 0x8000
            // goes to the first key.
            if (m_out.Normals()) PutNormal(m_out, t >= 0x8000 ? a : b, corner.v);
            // Texture coordinates are not blended either; they come from the first key however
            // small its weight.
            if (m_out.Texture()) PutTexture(m_out, a, corner.c);
            if (!m_out.Colours()) continue;
            if (a.colourWord == b.colourWord) {
                PutColour(m_out, a, corner.v);
            } else {
                for (int ch = 0; ch < 4; ++ch) m_out.Byte(Mix(a.Channel(corner.v, ch), b.Channel(corner.v, ch), t));
            }
        }
    }

    void Four(const Key& a, const Key& b, std::int32_t t, const Key& c, const Key& d, std::int32_t t2, std::int32_t w) {
        // The order of these tests matters. If both pairs lack a key, this one wins and Two draws
        // whichever of c and d is present.
        if (w == 0 || !a.frame || !b.frame) return Two(c, d, t2);
        if (w == 65536 || !c.frame || !d.frame) return Two(a, b, t);
        const std::int32_t rest = Complement(w);
        // Each weight is floored on its own and not rescaled, so the four may total less than
        // 65536. With w = 1 and both t and t2 at 32768 they are 0, 0, 32767 and 32767.
        const std::int32_t weight[4] = {Product(w, t), Product(w, Complement(t)), Product(rest, t2),
                                        Product(rest, Complement(t2))};
        const Key* keys[4] = {&a, &b, &c, &d};
        // Picks the heavier pair first and then the heavier key inside it, which need not be the
        // heaviest of all four. With w = t = 32768 and t2 = 65536, a is chosen at weight 16384
        // although c weighs 32768.
        const Key& normals = w >= 0x8000 ? (t >= 0x8000 ? a : b) : (t2 >= 0x8000 ? c : d);
        const bool shared = a.colourWord == b.colourWord && b.colourWord == c.colourWord && c.colourWord == d.colourWord;
        for (const Corner& corner : Corners(m_model.Spec())) {
            for (int axis = 0; axis < 3; ++axis) {
                std::int32_t sum = 0;
                for (int k = 0; k < 4; ++k) sum = Plus(sum, Product(weight[k], keys[k]->Coordinate(corner.v, axis)));
                m_out.Int(sum);
            }
            if (m_out.Normals()) PutNormal(m_out, normals, corner.v);
            if (m_out.Texture()) PutTexture(m_out, a, corner.c);
            if (!m_out.Colours()) continue;
            if (shared) {
                PutColour(m_out, c, corner.v);
                continue;
            }
            for (int ch = 0; ch < 4; ++ch) {
                // Colours do not use the four weights. Each pair is mixed down to a whole byte
                // before the pairs are mixed, so fractions are dropped twice.
                const std::uint8_t first = Mix(a.Channel(corner.v, ch), b.Channel(corner.v, ch), t);
                const std::uint8_t second = Mix(c.Channel(corner.v, ch), d.Channel(corner.v, ch), t2);
                m_out.Byte(Mix(first, second, w));
            }
        }
    }

    Writer m_out;
    const DrawModel& m_model;
};

} // namespace

// Needs a current GL context. The vertices are copied, so later reuse of the caller's buffer
// cannot alter a recorded flush, and the state is read at once because later calls may change it.
void FlushRecorder::OnDrawArrays(const unsigned char* vertices, std::uint32_t vertexCount, std::uint32_t stride) {
    Flush flush;
    flush.bytes.assign(vertices, vertices + static_cast<std::size_t>(vertexCount) * stride);
    flush.vertexCount = vertexCount;
    flush.stride = stride;
    flush.stackDepth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &flush.stackDepth);
    glGetFloatv(GL_MODELVIEW_MATRIX, flush.modelView.data());
    glGetBooleanv(GL_DEPTH_WRITEMASK, &flush.depthMask);
    glGetFloatv(GL_CURRENT_COLOR, flush.colour.data());
    flushes.push_back(flush);
}

// Joins the flushes in the order they were drawn, so the result does not depend on where the
// batches were split.
std::vector<unsigned char> FlushRecorder::Stream() const {
    std::vector<unsigned char> all;
    for (const Flush& f : flushes) all.insert(all.end(), f.bytes.begin(), f.bytes.end());
    return all;
}

std::vector<std::uint32_t> FlushRecorder::Counts() const {
    std::vector<std::uint32_t> counts;
    for (const Flush& f : flushes) counts.push_back(f.vertexCount);
    return counts;
}

DrawModel::DrawModel(const testsupport::TempDir& dir, const ModelParams& params, std::uint32_t slots)
    : m_spec(), m_material(), m_materialInstance() {
    // The same seed and parameters give the same model, as the generator's sequence is fixed by
    // the standard and braced initialisers evaluate left to right. Adding or moving a draw changes
    // every value after it.
    std::mt19937 random(params.seed);
    auto below = [&random](std::uint32_t n) { return static_cast<std::uint32_t>(random() % n); };
    auto raw = [&random](std::int32_t range) {
        // Yields -range to range inclusive. For 0x7FFFFFFF the divisor is 4294967295, which still
        // fits in 32 unsigned bits.
        return static_cast<std::int32_t>(static_cast<std::int64_t>(random() % (2u * static_cast<std::uint32_t>(range) + 1u)) - range);
    };

    testsupport::MmdMaterial material;
    material.id = 1;
    material.name = "Plain";
    m_spec.materials.push_back(material);
    testsupport::MmdSubMesh sub;
    for (std::uint32_t i = 0; i < params.triangleCount; ++i) {
        MmdTriangle t;
        for (int k = 0; k < 3; ++k) {
            // vertexCount and texCount must be above zero when there are triangles, since below
            // takes a remainder by them. Corners may repeat an index, so degenerate triangles can
            // occur.
            t.v[k] = static_cast<std::uint16_t>(below(params.vertexCount));
            t.t[k] = static_cast<std::uint16_t>(below(params.texCount));
        }
        sub.triangles.push_back(t);
    }
    m_spec.meshes.push_back(testsupport::MmdMesh{{sub}});
    for (std::uint32_t k = 0; k < params.keyCount; ++k) {
        MmdMeshFrame frame;
        for (int axis = 0; axis < 3; ++axis) {
            // Values start as raw 16.16 integers, and dividing by a power of two is exact in
            // double, so RawOf can get the same integer back.
            frame.scale[axis] = raw(params.scaleRange) / 65536.0;
            frame.offset[axis] = raw(params.offsetRange) / 65536.0;
        }
        for (std::uint32_t v = 0; v < params.vertexCount; ++v) {
            frame.vertices.push_back(MmdVertex{static_cast<std::uint8_t>(below(256)), static_cast<std::uint8_t>(below(256)),
                                               static_cast<std::uint8_t>(below(256)),
                                               static_cast<std::uint8_t>(below(mw::kNormalTableSize))});
            // Drawn even when colours are shared and later overwritten, so the flag leaves the
            // other random values of a seed unchanged.
            frame.colors.push_back(static_cast<std::uint32_t>(random()));
        }
        for (std::uint32_t c = 0; c < params.texCount; ++c)
            frame.texCoords.push_back({raw(0x7FFFFFFF) / 65536.0, raw(0x7FFFFFFF) / 65536.0});
        m_spec.keyFrames.push_back(testsupport::MmdKeyFrame{{frame}});
    }
    // With shared colours every keyframe shows the first one's bytes.
    if (params.shareColours)
        for (testsupport::MmdKeyFrame& f : m_spec.keyFrames) f.meshes[0].colors = m_spec.keyFrames[0].meshes[0].colors;
    m_spec.shareColors = params.shareColours;
    m_spec.markedOffsets = params.marked;

    // Only the seed and slot count go into the name, so models saved in one directory should
    // differ in one of them.
    const std::string path =
        testsupport::SaveModelFile(dir.Path(), "draw" + std::to_string(params.seed) + "_" + std::to_string(slots), m_spec);
    m_pFile.reset(new mw::ModelFile(path, slots));
    m_pInstance.reset(new mw::ModelInstance(m_pFile.get()));
    // A placement that shows in the model-view matrix at every flush.
    m_pInstance->SetPosition(mw::Vector3(mw::FixedPoint(3), mw::FixedPoint(-2), mw::FixedPoint(5)));
    m_pInstance->RotateLocal(mw::Quaternion(mw::Vector3(mw::FixedPoint(), mw::FixedPoint(1), mw::FixedPoint()), mw::FixedPoint(30)));

    // A scale of one matches PutTexture, which writes the coordinates without scaling.
    m_material.texScale[0] = m_material.texScale[1] = mw::FixedPoint(1);
    m_materialInstance.AddMaterial(&m_material);
}

const mw::ModelSubMesh* DrawModel::SubMesh() const {
    const mw::ModelMesh* mesh = m_pFile->GetMesh(0);
    return mesh ? m_pFile->GetSubMesh(*mesh, 0) : nullptr;
}

const mw::MeshRenderData* DrawModel::Key(int k) const {
    // A negative index means an absent key, the same convention KeyAt follows for the reference.
    if (k < 0) return nullptr;
    return m_pFile->GetMeshRenderData(m_pFile->GetKeyFrame(static_cast<std::uint32_t>(k)), 0);
}

std::vector<unsigned char> Reference(std::uint32_t mask, const DrawModel& model, const DrawCall& call) {
    return ReferenceDraw(mask, model).Run(call);
}

// Chooses the overload by the same form numbers as ReferenceDraw::Run, and passes the weights as
// raw values so that both sides work from identical bits.
void Issue(mw::RenderFunction& function, DrawModel& model, const DrawCall& call, unsigned long bufferSize,
           unsigned char* buffer) {
    const mw::FixedPoint t = mw::FixedPoint::FromRaw(call.t);
    const mw::FixedPoint t2 = mw::FixedPoint::FromRaw(call.t2);
    const mw::FixedPoint w = mw::FixedPoint::FromRaw(call.w);
    function.Begin(&model.Material(), buffer, bufferSize);
    const mw::ModelInstance* instance = &model.Instance();
    if (call.form == 1) {
        function.Draw(instance, model.SubMesh(), model.Key(call.key[0]));
    } else if (call.form == 2) {
        function.Draw(instance, model.SubMesh(), model.Key(call.key[0]), model.Key(call.key[1]), t);
    } else {
        function.Draw(instance, model.SubMesh(), model.Key(call.key[0]), model.Key(call.key[1]), t,
                      model.Key(call.key[2]), model.Key(call.key[3]), t2, w);
    }
    function.End();
}

// Capacity counts triangles, the results count vertices: 10 triangles at capacity 4 give 12, 12,
// 6, and 8 give 12, 12 with no trailing zero. Capacity must be at least 1 for the loop to end.
std::vector<std::uint32_t> ExpectedCounts(std::uint32_t triangles, std::uint32_t capacity) {
    std::vector<std::uint32_t> counts;
    for (; triangles >= capacity; triangles -= capacity) counts.push_back(3 * capacity);
    if (triangles) counts.push_back(3 * triangles);
    return counts;
}

} // namespace drawtest
