#include "extract/slide_scanner.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "error.h"
#include "extract/limits.h"
#include "extract/ooxml_markup.h"
#include "extract/text_layout.h"
#include "unicode.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tallyquill {
namespace {

using namespace std::string_view_literals;

// Thrown inside the pass when the slide is left to the tree.
struct LeftToTree {};

[[noreturn]] void LeaveToTree() {
    throw LeftToTree{};
}

// Byte classes of XML markup, as the tree's parser (pugixml) knows them.
enum : unsigned char { kNameStart = 1, kNameChar = 2, kSpace = 4 };

constexpr std::array<unsigned char, 256> kClasses = [] {
    std::array<unsigned char, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (letter || c == '_' || c == ':' || c >= 0x80) classes[c] |= kNameStart | kNameChar;
        if ((c >= '0' && c <= '9') || c == '-' || c == '.') classes[c] |= kNameChar;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') classes[c] |= kSpace;
    }
    return classes;
}();

bool IsClass(char c, unsigned char classes) {
    return (kClasses[static_cast<unsigned char>(c)] & classes) != 0;
}

// What an open element is to the slide's text: the elements on the way from
// the slide to its text frames and tables, and the rest, which give no text
// and whose insides are only checked to be well-formed.
enum class Role : std::uint8_t {
    Skipped,
    Document,  // before the root element
    Slide,
    CommonData,
    ShapeTree,
    Shape,
    ShapeProperties,
    Frame,
    Graphic,
    GraphicData,
    Table,
    TableGrid,
    TableRow,
    TableCell,
    Body,
    Paragraph,
    Run,
    AlternateContent,  // a markup-compatibility choice
    Branch,            // the branch of a choice that PowerPoint shows
};

struct Attribute {
    std::string_view name;
    std::string_view value;
};

struct Binding {
    std::string_view prefix;
    std::string_view uri;
    Ns ns;
};

struct OpenElement {
    std::string_view name;
    Role role;
    std::size_t bindings;  // the bindings in scope before the element's own
    // Of a choice and its branch: the role of the element that the branch's
    // children are children of.
    Role standsFor = Role::Skipped;
    bool chosen = false;  // of a choice: a branch has been chosen
};

// A value read as a name, a number or a URI: one that the tree's parser would
// have changed (a reference, a line end) is left to it.
std::string_view PlainValue(std::string_view value) {
    for (const char c : value) {
        if (c == '&' || c == '\r') LeaveToTree();
    }
    return value;
}

// The character a reference at `at` (its '&') stands for, appended to `out`;
// where the reference ends. Only the five entities of XML and references to
// characters (neither NUL nor a surrogate) are read.
const char* DecodeReference(const char* at, const char* end, std::string& out) {
    constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&lt;"sv, '<'}, {"&gt;"sv, '>'}, {"&amp;"sv, '&'}, {"&apos;"sv, '\''}, {"&quot;"sv, '"'}};
    const std::string_view rest(at, static_cast<std::size_t>(end - at));
    for (const auto& [entity, character] : kEntities) {
        if (rest.starts_with(entity)) {
            out += character;
            return at + entity.size();
        }
    }
    if (!rest.starts_with("&#"sv)) LeaveToTree();
    const bool hex = rest.size() > 2 && rest[2] == 'x';
    std::size_t digits = hex ? 3 : 2;
    std::uint32_t code = 0;
    for (; digits < rest.size() && digits < 10; ++digits) {
        const char c = rest[digits];
        if (c >= '0' && c <= '9') {
            code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(c - '0');
        } else if (hex && (c | 0x20) >= 'a' && (c | 0x20) <= 'f') {
            code = code * 16 + static_cast<std::uint32_t>((c | 0x20) - 'a' + 10);
        } else {
            break;
        }
    }
    const bool terminated = digits < rest.size() && rest[digits] == ';' && digits > (hex ? 3u : 2u);
    if (!terminated || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) LeaveToTree();
    AppendUtf8(static_cast<char32_t>(code), out);
    return at + digits + 1;
}

// The first '<', '&' or CR from `at` on, or `end`: where plain text stops.
// Text is most of what a slide's markup holds between two tags, so it is
// searched sixteen bytes at a time where the processor allows.
const char* TextStop(const char* at, const char* end) {
#if defined(__SSE2__)
    const __m128i lessThan = _mm_set1_epi8('<');
    const __m128i ampersand = _mm_set1_epi8('&');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    for (; end - at >= 16; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i stops = _mm_or_si128(_mm_cmpeq_epi8(bytes, lessThan),
                                           _mm_or_si128(_mm_cmpeq_epi8(bytes, ampersand),
                                                        _mm_cmpeq_epi8(bytes, carriageReturn)));
        const int mask = _mm_movemask_epi8(stops);
        if (mask != 0) return at + std::countr_zero(static_cast<unsigned>(mask));
    }
#endif
    for (; at != end; ++at) {
        if (*at == '<' || *at == '&' || *at == '\r') return at;
    }
    return end;
}

class SlideScanner {
public:
    SlideScanner(const std::string& xml, std::u16string_view slideNumber, std::u16string& out)
        : at_(xml.data()), end_(xml.data() + xml.size()), slideNumber_(slideNumber), out_(out) {}

    bool Scan() {
        // The part's terminating NUL stops every scan of the markup; one
        // inside it would end the document early for the tree's parser.
        if (std::memchr(at_, '\0', static_cast<std::size_t>(end_ - at_)) != nullptr) LeaveToTree();
        SkipDeclaration();
        open_.push_back({{}, Role::Document, 0});
        while (open_.size() > 1 || !rootSeen_) {
            // Markup is mostly tags one after another: the next is looked for
            // a byte at a time rather than by a call.
            const char* tag = at_;
            while (*tag != '<') {
                if (*tag == '\0') LeaveToTree();  // the end of the part
                ++tag;
            }
            // Text outside the root is refused; inside, only a:t's counts.
            if (open_.size() == 1 && !AllSpace(at_, tag)) LeaveToTree();
            at_ = tag + 1;
            if (*at_ == '/') {
                EndTag();
            } else if (*at_ == '!') {
                SkipComment();
            } else {
                StartTag();
            }
        }
        // After the root: white space and comments only.
        for (;;) {
            while (IsClass(*at_, kSpace)) ++at_;
            if (at_ == end_) break;
            if (*at_ != '<' || at_[1] != '!') LeaveToTree();
            ++at_;
            SkipComment();
        }
        return hidden_;
    }

private:
    static bool AllSpace(const char* from, const char* to) {
        for (; from != to; ++from) {
            if (!IsClass(*from, kSpace)) return false;
        }
        return true;
    }

    // The XML declaration, when there is one: UTF-8 is the only encoding
    // read here.
    void SkipDeclaration() {
        const std::string_view start(at_, static_cast<std::size_t>(end_ - at_));
        if (!start.starts_with("<?xml"sv) || !IsClass(at_[5], kSpace)) return;
        const std::size_t close = start.find("?>"sv);
        if (close == std::string_view::npos) LeaveToTree();
        const std::string_view declaration = start.substr(0, close);
        const std::size_t encoding = declaration.find("encoding"sv);
        if (encoding != std::string_view::npos) {
            std::string_view value = declaration.substr(encoding + 8);
            if (!value.starts_with("=\"UTF-8\""sv) && !value.starts_with("='UTF-8'"sv) &&
                !value.starts_with("=\"utf-8\""sv) && !value.starts_with("='utf-8'"sv)) {
                LeaveToTree();
            }
        }
        at_ += close + 2;
    }

    // At the '!' after a '<': a comment, skipped; anything else (a section
    // of character data, a document type) is left to the tree.
    void SkipComment() {
        const std::string_view rest(at_, static_cast<std::size_t>(end_ - at_));
        if (!rest.starts_with("!--"sv)) LeaveToTree();
        const std::size_t close = rest.find("-->"sv, 3);
        if (close == std::string_view::npos) LeaveToTree();
        at_ += close + 3;
    }

    std::string_view Name() {
        const char* start = at_;
        if (!IsClass(*at_, kNameStart)) LeaveToTree();
        while (IsClass(*++at_, kNameChar)) {
        }
        return {start, static_cast<std::size_t>(at_ - start)};
    }

    // At the first byte of a start tag's name. Reads the tag; the attributes
    // are kept only where the element may matter.
    void StartTag() {
        const std::string_view name = Name();
        const bool keep = open_.back().role != Role::Skipped;
        attributes_.clear();
        bool selfClosing = false;
        for (;;) {
            const bool spaced = IsClass(*at_, kSpace);
            while (IsClass(*at_, kSpace)) ++at_;
            if (*at_ == '>') {
                ++at_;
                break;
            }
            if (*at_ == '/') {
                if (at_[1] != '>') LeaveToTree();
                at_ += 2;
                selfClosing = true;
                break;
            }
            if (!spaced) LeaveToTree();
            const std::string_view attributeName = Name();
            if (*at_ != '=') LeaveToTree();
            const char quote = *++at_;
            if (quote != '"' && quote != '\'') LeaveToTree();
            const char* value = ++at_;
            const char* close = value;
            while (*close != quote) {
                if (*close == '\0') LeaveToTree();  // the end of the part
                ++close;
            }
            at_ = close + 1;
            if (keep) attributes_.push_back({attributeName, {value, static_cast<std::size_t>(close - value)}});
        }

        const std::size_t bindings = bindings_.size();
        Role role = Role::Skipped;
        Role standsFor = Role::Skipped;
        if (keep) {
            Bind();
            role = Enter(open_.back(), name, standsFor);
        }
        const bool text = std::exchange(textFollows_, false);
        if (selfClosing) {
            Leave(role);
            bindings_.resize(bindings);
        } else if (text) {
            ReadText(name);
            bindings_.resize(bindings);
        } else {
            open_.push_back({name, role, bindings, standsFor});
        }
    }

    // At the '/' of an end tag.
    void EndTag() {
        if (open_.size() == 1) LeaveToTree();  // no element is open
        const OpenElement element = open_.back();
        CloseTag(element.name);
        open_.pop_back();
        if (open_.size() == 1) rootSeen_ = true;
        Leave(element.role);
        bindings_.resize(element.bindings);
    }

    // At the '/' of an end tag, which must close `name`: reads the tag.
    void CloseTag(std::string_view name) {
        ++at_;
        if (static_cast<std::size_t>(end_ - at_) < name.size() || std::memcmp(at_, name.data(), name.size()) != 0)
            LeaveToTree();
        at_ += name.size();
        if (IsClass(*at_, kNameChar)) LeaveToTree();
        while (IsClass(*at_, kSpace)) ++at_;
        if (*at_ != '>') LeaveToTree();
        ++at_;
    }

    // The namespace declarations among the kept attributes.
    void Bind() {
        for (const Attribute& attribute : attributes_) {
            if (!attribute.name.starts_with("xmlns"sv)) continue;
            if (bindings_.size() >= limits::kMaxNamespacesInScope) LeaveToTree();
            const std::string_view uri = PlainValue(attribute.value);
            if (attribute.name.size() == 5) {
                bindings_.push_back({""sv, uri, Classify(uri)});
            } else if (attribute.name[5] == ':') {
                bindings_.push_back({attribute.name.substr(6), uri, Classify(uri)});
            }
        }
    }

    const Binding* BindingOf(std::string_view prefix) const {
        for (auto it = bindings_.rbegin(); it != bindings_.rend(); ++it) {
            if (it->prefix == prefix) return &*it;
        }
        return nullptr;
    }

    // The value of the kept attribute named `name` (the first one).
    std::string_view AttributeValue(std::string_view name) const {
        for (const Attribute& attribute : attributes_) {
            if (attribute.name == name) return PlainValue(attribute.value);
        }
        return {};
    }

    // What the element `name` is, as a child of `parentElement`, and what
    // entering it does to the text. A choice (mc:AlternateContent) among the
    // elements walked stands for the children of the branch PowerPoint shows:
    // the first choice whose required namespaces are all understood, else
    // the fallback.
    Role Enter(OpenElement& parentElement, std::string_view name, Role& standsFor) {
        // The prefix is everything before the first colon.
        std::string_view prefix;
        std::string_view local = name;
        if (const std::size_t colon = name.find(':'); colon != std::string_view::npos) {
            prefix = name.substr(0, colon);
            local = name.substr(colon + 1);
        }
        const Binding* binding = BindingOf(prefix);
        const Ns ns = binding != nullptr ? binding->ns : Ns::Other;
        const bool mc = ns == Ns::MarkupCompatibility;
        Role parent = parentElement.role;
        if (parent == Role::AlternateContent) {
            if (parentElement.chosen) return Role::Skipped;
            const auto uriOf = [&](std::string_view required) -> std::optional<std::string_view> {
                const Binding* bound = BindingOf(required);
                if (bound == nullptr) return std::nullopt;
                return bound->uri;
            };
            const bool shown = (mc && local == "Choice"sv && AllUnderstood(AttributeValue("Requires"sv), uriOf)) ||
                               (mc && local == "Fallback"sv);
            if (!shown) return Role::Skipped;
            parentElement.chosen = true;
            standsFor = parentElement.standsFor;
            return Role::Branch;
        }
        if (mc && local == "AlternateContent"sv) {
            // The root, and choices inside choices, are left to the tree.
            if (parent == Role::Document || parent == Role::Branch) LeaveToTree();
            standsFor = parent;
            return Role::AlternateContent;
        }
        if (parent == Role::Branch) parent = parentElement.standsFor;
        const bool p = ns == Ns::Presentation;
        const bool a = ns == Ns::Drawing;
        switch (parent) {
            case Role::Document: {
                if (!(p && local == "sld"sv)) LeaveToTree();
                const std::string_view show = AttributeValue("show"sv);
                hidden_ = show == "0"sv || show == "false"sv;
                return Role::Slide;
            }
            case Role::Slide:
                return p && local == "cSld"sv ? Role::CommonData : Role::Skipped;
            case Role::CommonData:
                return p && local == "spTree"sv ? Role::ShapeTree : Role::Skipped;
            case Role::ShapeTree:
                if (p && local == "sp"sv) {
                    shapeStart_ = out_.size();
                    shapeIsLine_ = false;
                    bodySeen_ = false;
                    return Role::Shape;
                }
                return p && local == "graphicFrame"sv ? Role::Frame : Role::Skipped;
            case Role::Shape:
                if (p && local == "spPr"sv) return Role::ShapeProperties;
                if (p && local == "txBody"sv) return FirstBody(out_);
                return Role::Skipped;
            case Role::ShapeProperties:
                if (a && local == "prstGeom"sv && IsLinePreset(AttributeValue("prst"sv))) shapeIsLine_ = true;
                return Role::Skipped;
            case Role::Frame:
                return a && local == "graphic"sv ? Role::Graphic : Role::Skipped;
            case Role::Graphic:
                return a && local == "graphicData"sv ? Role::GraphicData : Role::Skipped;
            case Role::GraphicData:
                if (!(a && local == "tbl"sv)) return Role::Skipped;
                gridColumns_ = 0;
                widestRow_ = 0;
                cells_.clear();
                return Role::Table;
            case Role::Table:
                if (a && local == "tblGrid"sv) return Role::TableGrid;
                if (!(a && local == "tr"sv)) return Role::Skipped;
                column_ = 0;
                return Role::TableRow;
            case Role::TableGrid:
                if (a && local == "gridCol"sv) ++gridColumns_;
                return Role::Skipped;
            case Role::TableRow:
                if (!(a && local == "tc"sv)) return Role::Skipped;
                cellText_.clear();
                bodySeen_ = false;
                return Role::TableCell;
            case Role::TableCell:
                return a && local == "txBody"sv ? FirstBody(cellText_) : Role::Skipped;
            case Role::Body:
                if (!(a && local == "p"sv)) return Role::Skipped;
                if (!firstParagraph_) target_->push_back(text_layout::kParagraphSeparator);
                firstParagraph_ = false;
                return Role::Paragraph;
            case Role::Paragraph:
                if (a && local == "fld"sv && AttributeValue("type"sv) == kSlideNumberField) {
                    target_->append(slideNumber_);
                    return Role::Skipped;
                }
                if (a && (local == "r"sv || local == "fld"sv)) return Role::Run;
                if (a && local == "br"sv) target_->push_back(text_layout::kLineBreak);
                return Role::Skipped;
            case Role::Run:
                textFollows_ = a && local == "t"sv;
                return Role::Skipped;
            case Role::Skipped:
            case Role::AlternateContent:
            case Role::Branch:
                break;
        }
        return Role::Skipped;
    }

    // The first text body of a shape or cell; the schema allows one, and a
    // second is ignored.
    Role FirstBody(std::u16string& target) {
        if (bodySeen_) return Role::Skipped;
        bodySeen_ = true;
        target_ = &target;
        firstParagraph_ = true;
        return Role::Body;
    }

    // What leaving an element with `role` does to the text.
    void Leave(Role role) {
        switch (role) {
            case Role::Shape:
                if (shapeIsLine_) {
                    out_.resize(shapeStart_);
                } else {
                    text_layout::AppendTextFrame(out_, {});
                }
                break;
            case Role::TableCell:
                if (!cellText_.empty()) cells_.push_back({column_, cellText_});
                ++column_;
                break;
            case Role::TableRow:
                widestRow_ = std::max(widestRow_, column_);
                break;
            case Role::Table:
                text_layout::AppendTableByColumn(cells_, gridColumns_, widestRow_, out_);
                break;
            default:
                break;
        }
    }

    // At the first byte after an a:t start tag: its text, which must be the
    // whole of its content, up to its end tag.
    void ReadText(std::string_view name) {
        const char* text = at_;
        const char* tag = TextStop(text, end_);
        const bool plain = *tag == '<';
        if (!plain) tag = static_cast<const char*>(std::memchr(tag, '<', static_cast<std::size_t>(end_ - tag)));
        if (tag == nullptr || tag[1] != '/') LeaveToTree();
        at_ = tag + 1;
        CloseTag(name);
        if (plain) {
            AppendUtf8AsUtf16({text, static_cast<std::size_t>(tag - text)}, *target_);
        } else {
            decoded_.clear();
            for (const char* c = text; c != tag;) {
                if (*c == '&') {
                    c = DecodeReference(c, tag, decoded_);
                } else if (*c == '\r') {
                    decoded_ += '\n';
                    c += c + 1 != tag && c[1] == '\n' ? 2 : 1;
                } else {
                    decoded_ += *c++;
                }
            }
            AppendUtf8AsUtf16(decoded_, *target_);
        }
        text_layout::CheckTextSize(*target_);
    }

    const char* at_;
    const char* end_;
    std::u16string_view slideNumber_;
    std::u16string& out_;

    std::vector<OpenElement> open_;
    std::vector<Binding> bindings_;
    std::vector<Attribute> attributes_;  // of the start tag read last, where kept
    bool rootSeen_ = false;
    bool hidden_ = false;
    bool textFollows_ = false;  // the start tag read last is a run's a:t

    std::u16string* target_ = nullptr;  // where the text body being read goes
    bool firstParagraph_ = true;
    bool bodySeen_ = false;  // in the shape or cell being read
    std::size_t shapeStart_ = 0;
    bool shapeIsLine_ = false;
    std::string decoded_;

    std::vector<text_layout::TableCell> cells_;
    std::u16string cellText_;
    std::size_t column_ = 0;
    std::size_t gridColumns_ = 0;
    std::size_t widestRow_ = 0;
};

}  // namespace

bool ScanSlideText(const std::string& xml, std::u16string_view slideNumber, std::u16string& out, bool& hidden) {
    const std::size_t start = out.size();
    try {
        hidden = SlideScanner(xml, slideNumber, out).Scan();
        return true;
    } catch (const LeftToTree&) {
    } catch (const Error&) {
        // Text beyond the limit: the tree tells which error comes first.
    }
    out.resize(start);
    return false;
}

}  // namespace tallyquill
