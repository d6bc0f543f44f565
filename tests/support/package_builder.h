// Builds small presentation packages (.pptx) in memory, so that tests can
// state the exact markup a rule is about.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tallyquill::test_support {

// A zip archive holding `parts` (name -> content), as bytes.
std::string ZipBytes(const std::map<std::string, std::string>& parts);

class PackageBuilder {
public:
    // Use the Strict namespaces instead of the Transitional ones.
    PackageBuilder& Strict();
    // Appends a slide whose shape tree holds `shapesXml`. The slide is stored
    // as `partName` (default "ppt/slides/slideN.xml", N counting from 1).
    PackageBuilder& AddSlide(const std::string& shapesXml, const std::string& partName = {});
    // Marks slide `slide` (counting from 1) hidden.
    PackageBuilder& HideSlide(std::size_t slide);
    // Stores `content` as `part` and relates it to slide `slide` (counting
    // from 1) by a relationship `id` of type `type` (a whole URI).
    PackageBuilder& RelateToSlide(std::size_t slide, const std::string& id, const std::string& type,
                                  const std::string& part, const std::string& content);
    // Adds or replaces any part, after the generated ones.
    PackageBuilder& SetPart(const std::string& name, const std::string& content);
    PackageBuilder& RemovePart(const std::string& name);

    std::map<std::string, std::string> Parts() const;
    std::string Build() const;

private:
    bool strict_ = false;
    std::vector<std::string> slideShapes_;
    std::vector<std::string> slideParts_;
    std::map<std::string, std::string> overrides_;
    std::vector<std::string> removed_;
    std::vector<std::size_t> hidden_;
    struct Related {
        std::size_t slide;
        std::string id, type, part;
    };
    std::vector<Related> related_;
};

// The relationship type URIs of the Transitional flavour, by their last
// segment ("notesSlide", "comments", "chart", "diagramData" ...).
std::string RelationshipType(const std::string& name);

// A p:grpSp holding `members` (shape markup).
std::string GroupShape(const std::string& members);
// A p:graphicFrame whose a:graphicData of `uri` holds `content`.
std::string GraphicFrame(const std::string& uri, const std::string& content);
// A notes page whose body placeholder holds `text`, beside a slide image,
// followed by `moreShapes` (shape markup: a slide number, a footer ...).
std::string NotesPart(const std::string& text, const std::string& moreShapes = "");
// A classic comment list, one p:cm per text.
std::string LegacyCommentsPart(const std::vector<std::string>& texts);
// Office's threaded comments: one comment with `replies`.
std::string ModernCommentsPart(const std::string& text, const std::vector<std::string>& replies);
// A bar chart part: its title, one series named `series` over `categories`.
std::string ChartPart(const std::string& title, const std::string& series,
                      const std::vector<std::string>& categories);
// A diagram (SmartArt) as Office saves it: the graphic frame naming its data
// part `dataId`, the data model's node texts (with a connection point
// between them) naming its drawing part `drawingId` (none when empty), and
// the drawing part's shapes, one per text.
std::string DiagramFrame(const std::string& dataId);
std::string DiagramDataPart(const std::vector<std::string>& texts, const std::string& drawingId);
std::string DiagramDrawingPart(const std::vector<std::string>& texts);

// Markup for one p:sp whose text body holds the given paragraphs; each
// paragraph's content is a:r/a:br/a:fld markup (see TextRun).
std::string TextShape(const std::vector<std::string>& paragraphs);
// An a:r holding `text` (escaped for XML).
std::string TextRun(const std::string& text);
// A p:graphicFrame holding an a:tbl; rows of cells, each cell's paragraphs
// given as plain texts separated by "\r". Empty cell text gives a cell with
// one empty paragraph.
std::string TableFrame(const std::vector<std::vector<std::string>>& rows);

}  // namespace tallyquill::test_support
