/*
 * Turns a recorded session into bytes and back: a signature, a checked header block, then one
 * checked block per frame. The encode and decode functions must handle the same fields in the same
 * order, since the bytes do not name them. Mouse positions are stored as differences carried from
 * frame to frame, so frames can only be decoded in order from the first. Reading stops at the
 * first bad frame and keeps those before it. RecordingWriter produces the same layout piece by
 * piece while a session runs.
 */
#include "app/replay/recording.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace commando::replay {

namespace {

// Stands outside the checked blocks, so another kind of file is turned away before any length in
// it is read.
constexpr std::string_view signature = "COMMANDO-REPLAY 1\n";
// No frame of a real session comes near this; a larger length is damage, not a frame.
constexpr std::uint64_t largestBlock = 16u << 20;

// 32-bit FNV-1a. The cast keeps bytes from 0x80 up from being sign-extended where char is signed,
// which would make the sum depend on the platform.
std::uint32_t checksum(std::string_view bytes) {
    std::uint32_t hash = 2166136261u;
    for (char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

class Encoder {
public:
    std::string bytes;

    // Writes seven bits per byte, lowest first, with the top bit set on each byte but the last.
    // 300 becomes AC 02: its low seven bits are 2C, marked with 80, and 2 remains.
    void unsignedNumber(std::uint64_t value) {
        while (value >= 0x80) {
            bytes.push_back(static_cast<char>((value & 0x7f) | 0x80));
            value >>= 7;
        }
        bytes.push_back(static_cast<char>(value));
    }
    // Folds the sign into the lowest bit, so 0, -1, 1, -2 become 0, 1, 2, 3. Small negative
    // numbers then stay short instead of filling ten bytes.
    void signedNumber(std::int64_t value) {
        unsignedNumber((static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
    }
    void byte(std::uint8_t value) { bytes.push_back(static_cast<char>(value)); }
    // Lowest byte first whatever the machine's own order: 0x11223344 is written as 44 33 22 11.
    void fixed32(std::uint32_t value) {
        for (int i = 0; i < 4; ++i) byte(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    void fixed64(std::uint64_t value) {
        for (int i = 0; i < 8; ++i) byte(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    // The bit pattern is stored, so the value read back is exactly the one recorded, with no
    // rounding through text.
    void real(float value) { fixed32(std::bit_cast<std::uint32_t>(value)); }
    void text(std::string_view value) {
        unsignedNumber(value.size());
        bytes.append(value);
    }
};

// Reads what Encoder writes. A failure is remembered: a read past the end yields 0 and sets
// failed_, so callers can decode a run of fields and test once at the end. It only views the
// bytes, which must outlive both the decoder and the payloads that block() returns.
class Decoder {
public:
    explicit Decoder(std::string_view bytes) : bytes_(bytes) {}
    bool failed() const { return failed_; }
    bool atEnd() const { return at_ >= bytes_.size(); }

    std::uint64_t unsignedNumber() {
        std::uint64_t value = 0;
        // Ten bytes at most, with shifts 0 to 63. A tenth byte that still announces another is a
        // failure. Running out of bytes ends the loop too, as byte() then returns 0.
        for (int shift = 0; shift < 64; shift += 7) {
            std::uint8_t b = byte();
            value |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return value;
        }
        failed_ = true;
        return 0;
    }
    std::int64_t signedNumber() {
        std::uint64_t raw = unsignedNumber();
        // Undoes the folding: 3 gives 1 ^ -1, which is -2.
        return static_cast<std::int64_t>(raw >> 1) ^ -static_cast<std::int64_t>(raw & 1);
    }
    int integer() { return static_cast<int>(signedNumber()); }
    std::uint8_t byte() {
        if (at_ >= bytes_.size()) {
            failed_ = true;
            return 0;
        }
        return static_cast<std::uint8_t>(bytes_[at_++]);
    }
    std::uint32_t fixed32() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(byte()) << (8 * i);
        return value;
    }
    std::uint64_t fixed64() {
        std::uint64_t value = 0;
        for (int i = 0; i < 8; ++i) value |= static_cast<std::uint64_t>(byte()) << (8 * i);
        return value;
    }
    float real() { return std::bit_cast<float>(fixed32()); }
    std::string text() {
        std::uint64_t size = unsignedNumber();
        // Compared with the bytes that remain, because at_ + size could wrap round for a damaged,
        // huge length.
        if (size > bytes_.size() - std::min(at_, bytes_.size())) {
            failed_ = true;
            return {};
        }
        std::string value(bytes_.substr(at_, size));
        at_ += size;
        return value;
    }
    // The next checked block's payload; none when the bytes end or the block is damaged.
    std::optional<std::string_view> block() {
        std::uint64_t size = unsignedNumber();
        // The limit is tested before the sum, so size + 4 cannot wrap. The 4 is the checksum
        // behind the payload.
        if (failed_ || size > largestBlock || size + 4 > bytes_.size() - at_) {
            failed_ = true;
            return std::nullopt;
        }
        std::string_view payload = bytes_.substr(at_, size);
        at_ += size;
        // Reading the checksum also moves at_ to the length of the next block.
        if (fixed32() != checksum(payload)) {
            failed_ = true;
            return std::nullopt;
        }
        return payload;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

// Length, payload, checksum: a payload of 3 bytes takes 1 + 3 + 4 = 8.
void wrapBlock(Encoder& out, const std::string& payload) {
    out.unsignedNumber(payload.size());
    out.bytes.append(payload);
    out.fixed32(checksum(payload));
}

std::string encodeHeader(const RecordingHeader& header) {
    Encoder e;
    e.text(header.version);
    e.fixed32(header.seed);
    e.real(header.frameTime);
    e.signedNumber(header.windowWidth);
    e.signedNumber(header.windowHeight);
    e.text(header.deviceClockStart);
    e.unsignedNumber(header.configuration.size());
    for (const auto& [name, value] : header.configuration) e.text(name), e.text(value);
    e.unsignedNumber(header.remoteSettings.size());
    for (const auto& [name, value] : header.remoteSettings) e.text(name), e.signedNumber(value);
    e.unsignedNumber(header.storedSettings.size());
    for (const auto& [key, value] : header.storedSettings) {
        e.text(key);
        // A leading byte tells the type of the value, 0 for a number and 1 for text;
        // decodeHeader() chooses its read by it.
        if (const int* number = std::get_if<int>(&value)) {
            e.byte(0);
            e.signedNumber(*number);
        } else {
            e.byte(1);
            e.text(std::get<std::string>(value));
        }
    }
    // Written as the header holds it, not computed here. Whoever fills the header must set it from
    // the same entries in the same order, or decodeHeader() refuses the recording.
    e.fixed64(header.storedSettingsDigest);
    return e.bytes;
}

// On false the header may be partly filled and must not be used.
bool decodeHeader(std::string_view payload, RecordingHeader& header) {
    Decoder d(payload);
    header.version = d.text();
    header.seed = d.fixed32();
    header.frameTime = d.real();
    header.windowWidth = d.integer();
    header.windowHeight = d.integer();
    header.deviceClockStart = d.text();
    // The failed() test ends the loop soon after the bytes run out, even when a damaged count asks
    // for billions of entries.
    for (std::uint64_t n = d.unsignedNumber(); n > 0 && !d.failed(); --n) {
        // Read into a local first: the order in which function arguments are evaluated is not
        // fixed, so two reads in one call could swap name and value.
        std::string name = d.text();
        header.configuration.emplace_back(std::move(name), d.text());
    }
    for (std::uint64_t n = d.unsignedNumber(); n > 0 && !d.failed(); --n) {
        std::string name = d.text();
        header.remoteSettings.emplace_back(std::move(name), d.integer());
    }
    for (std::uint64_t n = d.unsignedNumber(); n > 0 && !d.failed(); --n) {
        std::string key = d.text();
        if (d.byte() == 0)
            header.storedSettings.emplace_back(std::move(key), d.integer());
        else
            header.storedSettings.emplace_back(std::move(key), d.text());
    }
    header.storedSettingsDigest = d.fixed64();
    // Leftover bytes count as damage as well, since they mean that the fields were not read as
    // they were written.
    return !d.failed() && d.atEnd() && header.storedSettingsDigest == storedSettingsDigest(header.storedSettings);
}

// Positions are written as changes from the last one, which the encoder and decoder both follow.
struct LastPosition {
    int x = 0, y = 0;
};

// Advances last as it goes, in step with decodeFrame(). A move from (100, 50) to (103, 48) writes
// 3 and -2, one byte each.
std::string encodeFrame(const FrameRecord& frame, LastPosition& last) {
    using Kind = InputItem::Kind;
    Encoder e;
    e.unsignedNumber(frame.inputs.size());
    for (const InputItem& item : frame.inputs) {
        e.byte(static_cast<std::uint8_t>(item.kind));
        switch (item.kind) {
            // Going through 32 bits keeps a negative code to five bytes; widened straight to 64
            // bits it would take ten. The decoder's cast to int restores it.
            case Kind::KeyDown: e.unsignedNumber(static_cast<std::uint32_t>(item.code)), e.byte(item.flag); break;
            case Kind::KeyUp: e.unsignedNumber(static_cast<std::uint32_t>(item.code)); break;
            case Kind::MouseMotion:
                e.signedNumber(item.x - last.x), e.signedNumber(item.y - last.y);
                e.signedNumber(item.dx), e.signedNumber(item.dy);
                last = {item.x, item.y};
                break;
            case Kind::MouseDown:
            case Kind::MouseUp:
                e.unsignedNumber(static_cast<std::uint32_t>(item.code));
                e.signedNumber(item.x - last.x), e.signedNumber(item.y - last.y);
                last = {item.x, item.y};
                break;
            case Kind::MouseWheel: e.signedNumber(item.dy), e.real(item.amount); break;
            case Kind::FingerDown:
            case Kind::FingerUp:
            case Kind::FingerMotion: e.signedNumber(item.code), e.real(item.fx), e.real(item.fy); break;
            case Kind::Text: e.text(item.text); break;
            case Kind::Viewport: e.real(item.scale), e.real(item.fx), e.real(item.fy); break;
            case Kind::LockCheck: break;
            case Kind::Paused: e.byte(item.flag); break;
            case Kind::FrameTime: e.real(item.amount); break;
        }
    }
    e.fixed32(frame.digest);
    // The flag keeps a frame without object digests apart from one whose list of them is empty.
    e.byte(frame.objectDigests ? 1 : 0);
    if (frame.objectDigests) {
        e.unsignedNumber(frame.objectDigests->size());
        for (std::uint32_t digest : *frame.objectDigests) e.fixed32(digest);
    }
    return e.bytes;
}

// Mirrors encodeFrame() case by case; a field added to one must be added to the other at the same
// place.
bool decodeFrame(std::string_view payload, FrameRecord& frame, LastPosition& last) {
    using Kind = InputItem::Kind;
    Decoder d(payload);
    for (std::uint64_t n = d.unsignedNumber(); n > 0 && !d.failed(); --n) {
        InputItem item;
        std::uint8_t kind = d.byte();
        // Checked before the cast, so the switch sees only kinds from 1 to FrameTime. A kind
        // numbered above FrameTime would be refused until this bound is raised.
        if (kind < 1 || kind > static_cast<std::uint8_t>(Kind::FrameTime)) return false;
        item.kind = static_cast<Kind>(kind);
        switch (item.kind) {
            case Kind::KeyDown: item.code = static_cast<int>(d.unsignedNumber()), item.flag = d.byte() != 0; break;
            case Kind::KeyUp: item.code = static_cast<int>(d.unsignedNumber()); break;
            case Kind::MouseMotion:
                // The comma operator runs left to right, so x is read before y, as they were
                // written.
                item.x = last.x + d.integer(), item.y = last.y + d.integer();
                item.dx = d.integer(), item.dy = d.integer();
                last = {item.x, item.y};
                break;
            case Kind::MouseDown:
            case Kind::MouseUp:
                item.code = static_cast<int>(d.unsignedNumber());
                item.x = last.x + d.integer(), item.y = last.y + d.integer();
                last = {item.x, item.y};
                break;
            case Kind::MouseWheel: item.dy = d.integer(), item.amount = d.real(); break;
            case Kind::FingerDown:
            case Kind::FingerUp:
            case Kind::FingerMotion: item.code = d.integer(), item.fx = d.real(), item.fy = d.real(); break;
            case Kind::Text: item.text = d.text(); break;
            case Kind::Viewport: item.scale = d.real(), item.fx = d.real(), item.fy = d.real(); break;
            case Kind::LockCheck: break;
            case Kind::Paused: item.flag = d.byte() != 0; break;
            case Kind::FrameTime: item.amount = d.real(); break;
        }
        frame.inputs.push_back(std::move(item));
    }
    frame.digest = d.fixed32();
    if (d.byte() != 0) {
        std::vector<std::uint32_t> digests;
        for (std::uint64_t n = d.unsignedNumber(); n > 0 && !d.failed(); --n) digests.push_back(d.fixed32());
        frame.objectDigests = std::move(digests);
    }
    return !d.failed() && d.atEnd();
}

}  // namespace

// 64-bit FNV-1a over keys and values in the order given, so the same entries in another order give
// another digest. The letter before each value keeps types apart: the number 5 is hashed as "i5",
// the text "5" as "t5".
std::uint64_t storedSettingsDigest(const std::vector<StoredEntry>& entries) {
    std::uint64_t hash = 14695981039346656037ull;
    auto add = [&hash](std::string_view bytes) {
        for (char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        hash = (hash ^ 0xffu) * 1099511628211ull;  // ends each part, so "ab","c" differs from "a","bc"
    };
    for (const auto& [key, value] : entries) {
        add(key);
        if (const int* number = std::get_if<int>(&value))
            add("i" + std::to_string(*number));
        else
            add("t" + std::get<std::string>(value));
    }
    return hash;
}

std::string encodeRecording(const Recording& recording) {
    Encoder out;
    out.bytes.append(signature);
    wrapBlock(out, encodeHeader(recording.header));
    // One LastPosition, starting at (0, 0), serves all the frames; the decoder starts from the
    // same point.
    LastPosition last;
    for (const FrameRecord& frame : recording.frames) wrapBlock(out, encodeFrame(frame, last));
    return out.bytes;
}

ReadResult decodeRecording(const std::string& bytes, const std::string& expectedVersion) {
    ReadResult result;
    // A text shorter than the signature compares unequal, so the substr below always starts within
    // the bytes.
    if (bytes.compare(0, signature.size(), signature) != 0) {
        result.problem = "not a recorded session";
        return result;
    }
    Decoder d(std::string_view(bytes).substr(signature.size()));
    std::optional<std::string_view> header = d.block();
    if (!header || !decodeHeader(*header, result.recording.header)) {
        result.problem = "its header is damaged";
        return result;
    }
    // Tested before any frame is decoded. The caller gets the decoded header, with the recording's
    // own version in it, but no frames.
    if (result.recording.header.version != expectedVersion) {
        result.status = ReadResult::Status::WrongVersion;
        return result;
    }
    // Assumed whole until a frame fails; a recording that ends right after its header is whole
    // with no frames.
    result.status = ReadResult::Status::Whole;
    LastPosition last;
    while (!d.atEnd()) {
        std::optional<std::string_view> payload = d.block();
        FrameRecord frame;
        if (!payload || !decodeFrame(*payload, frame, last)) {
            result.status = ReadResult::Status::Cut;
            // Frames are numbered from 1: with two already kept, the message names frame 3.
            result.problem = payload ? "frame " + std::to_string(result.recording.frames.size() + 1) + " is damaged"
                                     : "the file ends inside frame " + std::to_string(result.recording.frames.size() + 1);
            break;
        }
        result.recording.frames.push_back(std::move(frame));
    }
    return result;
}

ReadResult readRecording(const std::filesystem::path& file, const std::string& expectedVersion) {
    // Binary mode, because newline translation would alter lengths and checksums on platforms that
    // do it.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        ReadResult result;
        result.problem = "cannot be read";
        return result;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return decodeRecording(bytes.str(), expectedVersion);
}

// Must succeed before write() has any effect. The header goes out at once, ahead of the frames,
// and on failure why gets the path and the system's reason.
bool RecordingWriter::open(const std::filesystem::path& file, const RecordingHeader& header, std::string& why) {
    file_ = std::fopen(file.c_str(), "wb");
    if (!file_) {
        why = file.string() + ": " + std::strerror(errno);
        return false;
    }
    Encoder out;
    out.bytes.append(signature);
    wrapBlock(out, encodeHeader(header));
    std::fwrite(out.bytes.data(), 1, out.bytes.size(), file_);
    return true;
}

void RecordingWriter::write(const FrameRecord& frame) {
    if (!file_) return;
    // The last position is kept in the writer between calls, so frames must be passed once each
    // and in session order; a skipped frame that moved the mouse would shift the positions after
    // it.
    LastPosition last{lastX_, lastY_};
    Encoder out;
    wrapBlock(out, encodeFrame(frame, last));
    lastX_ = last.x, lastY_ = last.y;
    std::fwrite(out.bytes.data(), 1, out.bytes.size(), file_);
}

void RecordingWriter::flush() {
    // Hands the buffered bytes to the operating system, so they outlast a crash of this process.
    if (file_) std::fflush(file_);
}

RecordingWriter::~RecordingWriter() {
    // Closing also writes out what is still buffered.
    if (file_) std::fclose(file_);
}

}  // namespace commando::replay
