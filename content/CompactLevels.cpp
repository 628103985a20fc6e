/*
 * Turns a list of levels into one byte buffer and back. Write passes each level to WriteLevel,
 * which appends its fields through a Writer; Read walks the bytes with a Reader, and ReadLevel
 * must take the fields in exactly the order WriteLevel put them, as nothing in the data names a
 * field. Load and Save add the file access. The Reader remembers its first fault and yields zeros
 * or empty values afterwards, so ReadLevel needs no checks of its own. Reading is all or nothing:
 * a fault gives an error and no levels.
 */
#include "content/CompactLevels.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace content {

namespace {

// This tag, the number of levels, then each level's fields in the order of LevelFile: 32-bit
// little-endian words (the byte order of every machine the game is built for), floats as their
// bits, texts and lists as a count and their elements.
constexpr char TAG[8] = {'B', 'K', 'L', 'L', 'E', 'V', 'L', '1'};
// The upper limit for a single count, 1048576, applied on reading even when the file is larger.
constexpr uint32_t MAX_COUNT = 1u << 20;

// Appends values to a growing buffer. It adds no padding or field marks, so the reader must know
// the layout.
class Writer {
public:
    void Word(uint32_t v) { Put(&v, sizeof v); }
    void Float(float v) { Put(&v, sizeof v); }
    void Floats(std::initializer_list<float> values) {
        for (float v : values)
            Float(v);
    }
    // The length comes first and no terminator follows, so an empty text is just a zero word of 4
    // bytes.
    void Text(const std::string& s) {
        Word(static_cast<uint32_t>(s.size()));
        Put(s.data(), s.size());
    }
    // Copies the bytes as they lie in memory, which is why the file's byte order is that of the
    // machine.
    void Put(const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
    }
    std::vector<uint8_t> bytes;
};

// Reads until the first fault; after that every read fails and Fault() says where it was.
class Reader {
public:
    // Keeps a reference rather than a copy, so the buffer must outlive the reader.
    explicit Reader(const std::vector<uint8_t>& bytes) : _bytes(bytes) {}

    bool Get(void* out, size_t size) {
        // The position never passes the end, so the subtraction can't wrap around, whereas adding
        // the size to the position could overflow. A failed read leaves the output untouched and
        // the position where it was.
        if (_failed || _bytes.size() - _at < size) return Fail("it ends in the middle of a level");
        std::memcpy(out, _bytes.data() + _at, size);
        _at += size;
        return true;
    }
    uint32_t Word() {
        // Starting from zero gives failed reads a defined result; Float does the same.
        uint32_t v = 0;
        Get(&v, sizeof v);
        return v;
    }
    float Float() {
        float v = 0.0f;
        Get(&v, sizeof v);
        return v;
    }
    platform::Vec3 Vec3() {
        const float x = Float();
        const float y = Float();
        const float z = Float();
        return {x, y, z};
    }
    platform::Vec4 Vec4() {
        const platform::Vec3 xyz = Vec3();
        return {xyz, Float()};
    }
    std::string Text() {
        const uint32_t size = Count();
        // Count has already limited the size to the bytes that remain, so a damaged length can't
        // cause a huge allocation here.
        std::string s(_failed ? 0 : size, '\0');
        Get(s.data(), s.size());
        return s;
    }
    // A count of what follows; no more than the bytes left could hold.
    uint32_t Count() {
        const uint32_t n = Word();
        // Each element takes at least one byte, so a count above the remaining bytes can't be
        // genuine: 5000 with 12 bytes left fails at once. A failed count comes back as 0, which
        // makes the caller's loop end before it starts.
        if (n > MAX_COUNT || n > _bytes.size() - _at) Fail("a list or text is longer than the file");
        return _failed ? 0 : n;
    }
    template <typename E>
    E Enum(E last) {
        const uint32_t v = Word();
        if (v > static_cast<uint32_t>(last))
            Fail("a kind of piece is out of range (" + std::to_string(v) + ")");
        return _failed ? E{} : static_cast<E>(v);
    }
    bool Fail(const std::string& why) {
        // Only the first fault is recorded; later ones merely follow from it. The offset is the
        // current position, which for a bad count or kind lies just past the word that was read.
        if (!_failed) _fault = why + " at byte " + std::to_string(_at);
        _failed = true;
        return false;
    }
    bool Failed() const { return _failed; }
    bool AtEnd() const { return _at == _bytes.size(); }
    const std::string& Fault() const { return _fault; }

private:
    const std::vector<uint8_t>& _bytes;
    size_t _at = 0;
    bool _failed = false;
    std::string _fault;
};

// The smallest level, with empty texts and lists, takes 64 bytes: two text lengths, six floats and
// eight list counts of 4 bytes each. A change to the fields or their order needs the same change
// in ReadLevel, and a new tag so that files in the old layout are turned away.
void WriteLevel(Writer& w, const LevelFile& l) {
    w.Text(l.file);
    w.Text(l.name);
    w.Floats({l.startZ, l.endLine, l.fogColor.x, l.fogColor.y, l.fogColor.z, l.fogColor.w});
    w.Word(static_cast<uint32_t>(l.items.size()));
    for (const ItemPiece& p : l.items) {
        w.Floats({p.position.x, p.position.y, p.position.z});
        w.Word(static_cast<uint32_t>(p.stage));
        w.Word(static_cast<uint32_t>(p.toppings.size()));
        for (Topping t : p.toppings)
            w.Word(static_cast<uint32_t>(t));
    }
    w.Word(static_cast<uint32_t>(l.gates.size()));
    for (const GatePiece& p : l.gates) {
        w.Text(p.tag);
        w.Floats({p.x, p.z, p.width});
        w.Text(p.machine);
        w.Word(static_cast<uint32_t>(p.side));
    }
    w.Word(static_cast<uint32_t>(l.obstacles.size()));
    for (const ObstaclePiece& p : l.obstacles) {
        w.Word(p.dynamic ? 1 : 0);
        w.Floats({p.x, p.z, p.width, p.sweep, p.period});
    }
    w.Word(static_cast<uint32_t>(l.pits.size()));
    for (const PitPiece& p : l.pits) {
        w.Word(static_cast<uint32_t>(p.side));
        w.Floats({p.z, p.length});
    }
    w.Word(static_cast<uint32_t>(l.abysses.size()));
    for (const AbyssPiece& p : l.abysses)
        w.Floats({p.z, p.length});
    w.Word(static_cast<uint32_t>(l.sells.size()));
    for (const SellPiece& p : l.sells)
        w.Floats({p.x, p.z, p.width});
    w.Word(static_cast<uint32_t>(l.hands.size()));
    for (const HandPiece& p : l.hands)
        w.Floats({p.x, p.z});
    w.Word(static_cast<uint32_t>(l.decorations.size()));
    for (const DecorationPiece& p : l.decorations) {
        w.Text(p.mesh);
        w.Floats({p.position.x, p.position.y, p.position.z, p.scale.x, p.scale.y, p.scale.z, p.rotationY});
        w.Floats({p.color.x, p.color.y, p.color.z, p.color.w});
    }
}

// Each list is read element by element until the first fault.
template <typename T, typename ReadOne>
void ReadList(Reader& r, std::vector<T>& out, ReadOne readOne) {
    // The count is checked before any element is read, and the list grows as elements arrive
    // instead of being reserved from the count.
    const uint32_t n = r.Count();
    for (uint32_t i = 0; i < n && !r.Failed(); ++i)
        out.push_back(readOne());
}

// Always returns a level, even after a fault, when the rest is zeros and empty lists. The caller
// has to ask the reader whether the level can be used.
LevelFile ReadLevel(Reader& r) {
    LevelFile l;
    l.file = r.Text();
    l.name = r.Text();
    l.startZ = r.Float();
    l.endLine = r.Float();
    l.fogColor = r.Vec4();
    ReadList(r, l.items, [&] {
        ItemPiece p;
        p.position = r.Vec3();
        p.stage = r.Enum(ItemStage::King);
        // A list within a list: the toppings' count and values sit inside each item, before the
        // next item begins.
        ReadList(r, p.toppings, [&] { return r.Enum(Topping::Chocolate); });
        return p;
    });
    ReadList(r, l.gates, [&] {
        GatePiece p;
        p.tag = r.Text();
        p.x = r.Float();
        p.z = r.Float();
        p.width = r.Float();
        p.machine = r.Text();
        p.side = r.Enum(Side::Right);
        return p;
    });
    ReadList(r, l.obstacles, [&] {
        ObstaclePiece p;
        // Written as 1 or 0, but any other nonzero word also reads as true.
        p.dynamic = r.Word() != 0;
        p.x = r.Float();
        p.z = r.Float();
        p.width = r.Float();
        p.sweep = r.Float();
        p.period = r.Float();
        return p;
    });
    ReadList(r, l.pits, [&] {
        PitPiece p;
        p.side = r.Enum(Side::Right);
        p.z = r.Float();
        p.length = r.Float();
        return p;
    });
    ReadList(r, l.abysses, [&] {
        AbyssPiece p;
        p.z = r.Float();
        p.length = r.Float();
        return p;
    });
    ReadList(r, l.sells, [&] {
        SellPiece p;
        p.x = r.Float();
        p.z = r.Float();
        p.width = r.Float();
        return p;
    });
    ReadList(r, l.hands, [&] {
        HandPiece p;
        p.x = r.Float();
        p.z = r.Float();
        return p;
    });
    ReadList(r, l.decorations, [&] {
        DecorationPiece p;
        p.mesh = r.Text();
        p.position = r.Vec3();
        p.scale = r.Vec3();
        p.rotationY = r.Float();
        p.color = r.Vec4();
        return p;
    });
    return l;
}

} // namespace

std::vector<uint8_t> CompactLevels::Write(const std::vector<LevelFile>& levels) {
    Writer w;
    w.Put(TAG, sizeof TAG);
    w.Word(static_cast<uint32_t>(levels.size()));
    for (const LevelFile& level : levels)
        WriteLevel(w, level);
    // The buffer is a member of a local object, so it would be copied on return without the
    // explicit move.
    return std::move(w.bytes);
}

LevelSetLoad CompactLevels::Read(const std::vector<uint8_t>& bytes, const std::string& name) {
    LevelSetLoad result;
    Reader r(bytes);
    char tag[sizeof TAG] = {};
    // The length is tested first, so input shorter than the tag, an empty one included, gets this
    // same message.
    if (!r.Get(tag, sizeof tag) || std::memcmp(tag, TAG, sizeof TAG) != 0) {
        result.errors.push_back(name + ": (file): expected compact levels, got another kind of file");
        return result;
    }
    const uint32_t count = r.Count();
    // A set without levels counts as damaged; the check for an earlier failure is there because a
    // failed count is 0 too.
    if (!r.Failed() && count == 0) r.Fail("it holds no level");
    std::vector<LevelFile> levels;
    for (uint32_t i = 0; i < count && !r.Failed(); ++i)
        levels.push_back(ReadLevel(r));
    // Leftover bytes mean that the writer and the reader disagree about the layout, even if every
    // single read succeeded.
    if (!r.Failed() && !r.AtEnd()) r.Fail("more follows the last level");
    if (r.Failed()) {
        result.errors.push_back(name + ": (file): the compact levels are damaged: " + r.Fault());
        return result;
    }
    // Levels are handed over only at this point, so those read before a fault never reach the
    // caller.
    result.levels = std::move(levels);
    return result;
}

LevelSetLoad CompactLevels::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {{}, {file.string() + ": (file): expected compact levels, got nothing (cannot open it)"}};
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Read(bytes, file.string());
}

bool CompactLevels::Save(const std::vector<LevelFile>& levels, const std::filesystem::path& file,
                         std::string& error) {
    const std::vector<uint8_t> bytes = Write(levels);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing before the test writes out what is still buffered, so one check covers a failed
    // open, write or flush. The old contents are gone by then, since opening truncates the file.
    out.close();
    if (!out) {
        error = "cannot write the compact levels '" + file.string() + "'";
        return false;
    }
    return true;
}

} // namespace content
