#include "report/printrender.h"

#include "core/errors.h"
#include "storage/filereplacement.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace talver {
namespace {

Qt::Alignment alignment(TemplateColumn::Align a) {
    switch (a) {
    case TemplateColumn::Align::Right:
        return Qt::AlignRight;
    case TemplateColumn::Align::Center:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

// Layout is done at this resolution whatever the device, so that every device (preview,
// printer, PDF) breaks the pages alike; the painter is scaled to the device.
constexpr double kReferenceDpi = 300;

QPaintDevice& reference() {
    static QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(qRound(kReferenceDpi / 0.0254));
        i.setDotsPerMeterY(qRound(kReferenceDpi / 0.0254));
        return i;
    }();
    return image;
}

QPageLayout pageLayout(const PrintTemplate& layout) {
    const QPageSize size(layout.pageSize == QLatin1String("A3") ? QPageSize::A3 : QPageSize::A4);
    return QPageLayout(size, layout.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       layout.margins, QPageLayout::Millimeter);
}

QRectF referenceArea(const PrintTemplate& layout) {
    return QRectF(QPointF(0, 0), pageLayout(layout).paintRectPixels(int(kReferenceDpi)).size());
}

// The glyphs of a document of plain text (no frames, lines, colours or images), placed as in the
// document; false for any other document, which is then drawn as rich text.
bool plainGlyphs(QTextDocument& doc, QList<QGlyphRun>& out) {
    if (!doc.rootFrame()->childFrames().isEmpty()) return false;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.blockFormat().hasProperty(QTextFormat::BackgroundBrush)) return false;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.fontUnderline() || f.fontStrikeOut() || f.fontOverline() || f.isImageFormat() ||
                f.hasProperty(QTextFormat::ForegroundBrush) ||
                f.hasProperty(QTextFormat::BackgroundBrush) ||
                f.hasProperty(QTextFormat::TextOutline))
                return false;
        }
        const QTextLayout* layout = b.layout();
        for (int l = 0; l < layout->lineCount(); ++l) {
            for (QGlyphRun run : layout->lineAt(l).glyphRuns()) {
                QList<QPointF> positions = run.positions();
                for (QPointF& p : positions) p += layout->position();
                run.setPositions(positions);
                out << run;
            }
        }
    }
    return true;
}

// Pages are filled from the top: the title on the first, then the column titles and as many
// data rows as fit on each page, then the totals row and the summary. Rich text (title, column
// titles, summary, page header and footer) is laid out by QTextDocument; the data rows are one
// line each and are drawn straight into the grid, which keeps a long report linear in time and
// memory.
class Renderer {
public:
    // `painter` null: the pages are only counted. `only` > 0: only that page is painted.
    // `pages`: the number of pages printed for "[PAGES#]".
    Renderer(const PreparedReport& report, QPainter* painter, QPagedPaintDevice* paged, int only,
             int pages)
        : report_(report), layout_(report.layout), painter_(painter), paged_(paged), only_(only),
          pages_(pages), font_(layout_.font) {
        font_.setPointSizeF(layout_.fontSize);
    }

    int run() {
        const double width = area_.width();
        const double mm = kReferenceDpi / 25.4;
        pen_ = QPen(Qt::black, kReferenceDpi / 150.0);
        pad_ = 0.6 * mm;
        headerHeight_ = partHeight(report_.pageHeader, width);
        footerHeight_ = partHeight(report_.pageFooter, width);
        const double top = headerHeight_ > 0 ? headerHeight_ + 2 * mm : 0;
        const double bottom = footerHeight_ > 0 ? footerHeight_ + 2 * mm : 0;
        body_ = QRectF(0, top, width, area_.height() - top - bottom);
        if (body_.height() < area_.height() / 3.0) body_ = QRectF(0, 0, width, area_.height());
        // In pixels of the reference resolution: a size in points would be taken at the device's
        // own resolution and then scaled once more (the preview's image is not 300 dpi).
        rowFont_ = font_;
        rowFont_.setPixelSize(qRound(layout_.fontSize * kReferenceDpi / 72.0));
        if (painter_) painter_->setFont(rowFont_);
        rowHeight_ = QFontMetricsF(font_, &reference()).height() + 2 * pad_;
        prepareColumns();
        const bool table = layout_.loaded && !layout_.columns.isEmpty();
        const bool totals = table && !report_.totals.isEmpty();
        const double summaryHeight = partHeight(report_.summary, width);

        startPage();
        if (!report_.title.isEmpty()) drawFlowing(report_.title);
        if (table) {
            drawColumnTitles();
            const std::size_t n = report_.rows.size();
            // The last rows go to a new page with the totals row and the summary when these
            // would not fit after them: neither starts a page alone.
            const std::size_t kept = std::min<std::size_t>(n, 2);
            const double tail = kept * rowHeight_ + (totals ? rowHeight_ : 0) + summaryHeight;
            for (std::size_t r = 0; r < n && !done(); ++r) {
                const bool pageFull = y_ + rowHeight_ > body_.bottom();
                const bool keepTail =
                    r + kept == n && y_ > firstRowTop_ && y_ + tail > body_.bottom();
                if (pageFull || keepTail) {
                    startPage();
                    drawColumnTitles();
                }
                if (visible())
                    addRow(report_.rows[r]);
                else
                    y_ += rowHeight_;
            }
            if (totals && !done()) {
                if (y_ + rowHeight_ > body_.bottom()) {
                    startPage();
                    drawColumnTitles();
                }
                drawTotals();
            }
        }
        if (!report_.summary.isEmpty() && !done()) drawFlowing(report_.summary);
        flushRows();
        return pageNumber_;
    }

    void setArea(const QRectF& area) { area_ = area; }
    // Steps once a page; a stop ends the drawing.
    void setProgress(Progress* progress) { progress_ = progress; }
    bool stopped() const { return stopped_; }

private:
    bool visible() const { return painter_ && (only_ == 0 || pageNumber_ == only_); }
    bool done() const { return stopped_ || (only_ > 0 && pageNumber_ > only_); }

    std::unique_ptr<QTextDocument> document(const QString& html, double width) const {
        auto doc = std::make_unique<QTextDocument>();
        doc->documentLayout()->setPaintDevice(&reference());
        doc->setDefaultFont(font_);
        doc->setDocumentMargin(0);
        doc->setHtml(html);
        doc->setTextWidth(width);
        return doc;
    }

    QString filled(const QString& html) const {
        return FillPageNames(html, report_, pageNumber_, pages_);
    }

    double partHeight(const QString& html, double width) const {
        if (html.isEmpty()) return 0;
        return document(FillPageNames(html, report_, 0, 0), width)->size().height();
    }

    void prepareColumns() {
        x_.clear();
        x_.push_back(body_.left());
        for (const TemplateColumn& c : layout_.columns)
            x_.push_back(x_.back() + body_.width() * c.width / 100.0);
        titles_.clear();
        titleRuns_.clear();
        titleHeight_ = 0;
        for (qsizetype c = 0; c < layout_.columns.size(); ++c) {
            auto doc = document(QStringLiteral("<p align=\"center\">") + layout_.columns[c].title +
                                    QStringLiteral("</p>"),
                                x_[std::size_t(c) + 1] - x_[std::size_t(c)] - 2 * pad_);
            titleHeight_ = std::max(titleHeight_, doc->size().height() + 2 * pad_);
            QList<QGlyphRun> runs;
            titleRuns_.push_back(plainGlyphs(*doc, runs) ? runs : QList<QGlyphRun>());
            titles_.push_back(std::move(doc));
        }
    }

    void startPage() {
        flushRows();
        if (progress_ && progress_->ProgressStep(pageNumber_)) stopped_ = true;
        if (stopped_) return;
        if (paged_ && pageNumber_ > 0 && only_ == 0) paged_->newPage();
        ++pageNumber_;
        drawPart(report_.pageHeader, header_, 0);
        drawPart(report_.pageFooter, footer_, area_.height() - footerHeight_);
        y_ = body_.top();
    }

    // A page part; one that reads the same on every page (the header, as a rule) is laid out
    // once and its glyphs drawn with the rows'.
    struct Part;
    void drawPart(const QString& html, Part& part, double top) {
        if (html.isEmpty() || !visible()) return;
        const QString text = filled(html);
        if (!part.doc || text != part.text) {
            part.doc = document(text, body_.width());
            part.text = text;
            part.runs.clear();
            part.plain = plainGlyphs(*part.doc, part.runs);
        }
        if (part.plain) {
            for (const QGlyphRun& run : part.runs) addGlyphs(run, QPointF(0, top));
            return;
        }
        painter_->save();
        painter_->translate(0, top);
        part.doc->drawContents(painter_);
        painter_->restore();
    }

    // Rich text from the current position on, continued on new pages when it does not fit.
    void drawFlowing(const QString& html) {
        flushRows();
        auto doc = document(filled(html), body_.width());
        const double height = doc->size().height();
        if (y_ > body_.top() && y_ + height > body_.bottom()) startPage();
        double shown = 0;
        while (!done()) {
            const double room = body_.bottom() - y_;
            if (visible()) {
                painter_->save();
                painter_->translate(body_.left(), y_ - shown);
                doc->drawContents(painter_, QRectF(0, shown, body_.width(), room));
                painter_->restore();
            }
            if (shown + room >= height) {
                y_ += height - shown;
                return;
            }
            shown += room;
            startPage();
        }
    }

    // The row's frame, drawn with the page's other lines; `lines` are the indexes into x_ of its
    // vertical lines.
    void drawGridRow(double height, const std::vector<std::size_t>* lines = nullptr) {
        lines_ << QLineF(x_.front(), y_, x_.back(), y_)
               << QLineF(x_.front(), y_ + height, x_.back(), y_ + height);
        if (lines) {
            for (const std::size_t i : *lines) lines_ << QLineF(x_[i], y_, x_[i], y_ + height);
        } else {
            for (const double x : x_) lines_ << QLineF(x, y_, x, y_ + height);
        }
    }

    void drawColumnTitles() {
        if (!visible()) {
            y_ += titleHeight_ + (layout_.numberRow ? rowHeight_ : 0);
            firstRowTop_ = y_;
            return;
        }
        drawGridRow(titleHeight_);
        // Laid out once, drawn with the rows' glyphs on every page.
        for (std::size_t c = 0; c < titles_.size(); ++c) {
            const QPointF at(x_[c] + pad_, y_ + pad_);
            if (titleRuns_[c].isEmpty()) {
                painter_->save();
                painter_->translate(at);
                titles_[c]->drawContents(painter_);
                painter_->restore();
                continue;
            }
            for (const QGlyphRun& run : titleRuns_[c]) addGlyphs(run, at);
        }
        y_ += titleHeight_;
        if (layout_.numberRow) {
            QStringList numbers;
            for (const TemplateColumn& c : layout_.columns) numbers << c.number;
            addRow(numbers.join(PreparedReport::kCellSeparator), true);
        }
        firstRowTop_ = y_;
    }

    // One glyph of the row font, looked up once per character.
    struct Glyph {
        quint32 index = 0;
        qreal advance = 0;
        bool looked = false;
    };
    const Glyph& glyph(char16_t c) {
        if (glyphs_.empty()) {
            glyphs_.resize(0x10000);
            raw_ = QRawFont::fromFont(rowFont_);
            const QFontMetricsF m(rowFont_, &reference());
            baseline_ = (rowHeight_ - m.height()) / 2 + m.ascent();
        }
        Glyph& g = glyphs_[c];
        if (!g.looked) {
            g.looked = true;
            const QList<quint32> index = raw_.glyphIndexesForString(QString(QChar(c)));
            if (index.size() == 1 && index[0] != 0) {
                g.index = index[0];
                g.advance = raw_.advancesForGlyphIndexes(index).value(0).x();
            }
        }
        return g;
    }

    // A data row, its cells joined by the separator. The rows of a page are drawn together:
    // their texts as one run of glyphs and the grid as one set of lines, so that the pages stay
    // small and the fonts and pens are set once. A cell the font cannot show alone (a character
    // it lacks, a text wider than its cell) is laid out as ordinary text.
    void addRow(const QString& row, bool centred = false) {
        if (rowsTop_ < 0) rowsTop_ = y_;
        qsizetype from = 0;
        for (qsizetype c = 0; c < layout_.columns.size() && from <= row.size(); ++c) {
            qsizetype end = row.indexOf(PreparedReport::kCellSeparator, from);
            if (end < 0) end = row.size();
            const QStringView text = QStringView(row).mid(from, end - from);
            from = end + 1;
            if (text.isEmpty()) continue;
            const std::size_t i = std::size_t(c);
            const double left = x_[i] + pad_, room = x_[i + 1] - x_[i] - 2 * pad_;
            const qsizetype first = runGlyphs_.size();
            double width = 0;
            bool plain = true;
            for (const QChar ch : text) {
                const Glyph& g = glyph(ch.unicode());
                if (g.index == 0 || ch.isSurrogate()) {
                    plain = false;
                    break;
                }
                runGlyphs_.push_back(g.index);
                runPositions_.push_back(QPointF(width, 0));
                width += g.advance;
            }
            const TemplateColumn::Align align =
                centred ? TemplateColumn::Align::Center : layout_.columns[c].align;
            if (!plain || width > room) {
                runGlyphs_.resize(first);
                runPositions_.resize(first);
                painter_->drawText(QRectF(left, y_, room, rowHeight_),
                                   int(alignment(align) | Qt::AlignVCenter), text.toString());
                continue;
            }
            const double x = align == TemplateColumn::Align::Right    ? left + room - width
                             : align == TemplateColumn::Align::Center ? left + (room - width) / 2
                                                                      : left;
            // Whole dots of the reference resolution: the page's text gets shorter, and a dot
            // is 0.08 mm.
            const double y = std::round(y_ + baseline_);
            for (qsizetype g = first; g < runPositions_.size(); ++g)
                runPositions_[g] = QPointF(std::round(runPositions_[g].x() + x), y);
        }
        y_ += rowHeight_;
    }

    void flushRows() {
        if (rowsTop_ >= 0) {
            for (const double x : x_) lines_ << QLineF(x, rowsTop_, x, y_);
            const int rows = qRound((y_ - rowsTop_) / rowHeight_);
            for (int r = 0; r <= rows; ++r) {
                const double y = rowsTop_ + r * rowHeight_;
                lines_ << QLineF(x_.front(), y, x_.back(), y);
            }
        }
        if (!lines_.isEmpty()) {
            painter_->setPen(pen_);
            painter_->drawLines(lines_);
        }
        if (!runGlyphs_.isEmpty()) {
            QGlyphRun run;
            run.setRawFont(raw_);
            run.setGlyphIndexes(runGlyphs_);
            run.setPositions(runPositions_);
            addGlyphs(run, QPointF());
        }
        for (const QGlyphRun& run : pageRuns_) painter_->drawGlyphRun(QPointF(0, 0), run);
        pageRuns_.clear();
        runGlyphs_.clear();
        runPositions_.clear();
        lines_.clear();
        rowsTop_ = -1;
    }

    // Glyphs for the page, moved by `offset`, in one run with those of the same font.
    void addGlyphs(const QGlyphRun& run, QPointF offset) {
        auto same = std::find_if(pageRuns_.begin(), pageRuns_.end(),
                                 [&](const QGlyphRun& r) { return r.rawFont() == run.rawFont(); });
        if (same == pageRuns_.end()) {
            pageRuns_.push_back(QGlyphRun());
            same = pageRuns_.end() - 1;
            same->setRawFont(run.rawFont());
        }
        QList<quint32> glyphs = same->glyphIndexes();
        QList<QPointF> positions = same->positions();
        glyphs += run.glyphIndexes();
        for (const QPointF& p : run.positions()) positions << p + offset;
        same->setGlyphIndexes(glyphs);
        same->setPositions(positions);
    }

    // The totals row: bold, a cell over the columns joined to it; a text wider than its cell is
    // drawn in a smaller size so that it stays on one line.
    void drawTotals() {
        flushRows();
        if (!visible()) {
            y_ += rowHeight_;
            return;
        }
        std::vector<std::size_t> lines{0};
        for (qsizetype c = 1; c <= report_.totals.size(); ++c)
            if (c == report_.totals.size() || report_.totals[c] != kJoinedCell)
                lines.push_back(std::size_t(c));
        drawGridRow(rowHeight_, &lines);
        QFont bold(rowFont_);
        bold.setBold(true);
        for (std::size_t l = 0; l + 1 < lines.size(); ++l) {
            const std::size_t first = lines[l], end = lines[l + 1];
            const QString& text = report_.totals[qsizetype(first)];
            const QRectF cell(x_[first] + pad_, y_, x_[end] - x_[first] - 2 * pad_, rowHeight_);
            QFont f(bold);
            const double wide = QFontMetricsF(f, &reference()).horizontalAdvance(text);
            if (wide > cell.width())
                f.setPixelSize(std::max(1, int(bold.pixelSize() * cell.width() / wide)));
            painter_->setFont(f);
            const Qt::Alignment a = end - first > 1
                                        ? Qt::AlignHCenter
                                        : alignment(layout_.columns[qsizetype(first)].align);
            painter_->drawText(cell, int(a | Qt::AlignVCenter), text);
        }
        painter_->setFont(rowFont_);
        y_ += rowHeight_;
    }

    const PreparedReport& report_;
    const PrintTemplate& layout_;
    QPainter* painter_;
    QPagedPaintDevice* paged_;
    int only_, pages_;
    QFont font_, rowFont_;
    QPen pen_;
    QRectF area_, body_;
    std::vector<double> x_; // the grid's vertical lines
    std::vector<std::unique_ptr<QTextDocument>> titles_;
    std::vector<QList<QGlyphRun>> titleRuns_; // empty: the title is drawn as rich text
    double headerHeight_ = 0, footerHeight_ = 0, titleHeight_ = 0, rowHeight_ = 0, pad_ = 0;
    double y_ = 0, firstRowTop_ = 0;
    int pageNumber_ = 0;
    Progress* progress_ = nullptr;
    bool stopped_ = false;
    // The data rows of the page not drawn yet.
    std::vector<Glyph> glyphs_;
    QRawFont raw_;
    double baseline_ = 0, rowsTop_ = -1;
    QList<quint32> runGlyphs_;
    QList<QPointF> runPositions_;
    QList<QLineF> lines_;
    QList<QGlyphRun> pageRuns_;
    // The page header and footer as laid out last.
    struct Part {
        QString text;
        std::unique_ptr<QTextDocument> doc;
        QList<QGlyphRun> runs;
        bool plain = false;
    } header_, footer_;
};

} // namespace

void ApplyPageLayout(const PrintTemplate& layout, QPagedPaintDevice& device) {
    device.setPageLayout(pageLayout(layout));
}

int RenderReport(const PreparedReport& report, QPagedPaintDevice& device, Progress* progress,
                 const std::function<void()>& onStop) {
    ApplyPageLayout(report.layout, device);
    const int pages = CountPages(report);
    QPainter painter;
    if (!painter.begin(&device)) return 0;
    painter.scale(device.logicalDpiX() / kReferenceDpi, device.logicalDpiY() / kReferenceDpi);
    Renderer renderer(report, &painter, &device, 0, pages);
    renderer.setArea(referenceArea(report.layout));
    std::optional<ProgressScope> scope;
    if (progress) {
        scope.emplace(*progress, pages);
        renderer.setProgress(progress);
    }
    const int drawn = renderer.run();
    if (!renderer.stopped()) return drawn;
    if (onStop) onStop();
    return -1;
}

bool WritePdf(const PreparedReport& report, const QString& target, QString& error,
              Progress* progress) {
    // Made in memory, then put in place through the file helper: flushed, renamed, the folder
    // flushed, and a failing disk reported.
    QByteArray bytes;
    {
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&out);
        pdf.setResolution(int(kReferenceDpi));
        pdf.setTitle(QStringLiteral("Форма 1ДФ"));
        pdf.setCreator(QStringLiteral("Тальвер"));
        const int pages = RenderReport(report, pdf, progress);
        if (pages <= 0) {
            error = pages < 0
                        ? QString()
                        : QCoreApplication::translate(
                              "PrintRender", "Не удается записать файл %1: в отчете нет страниц")
                              .arg(target);
            return false;
        }
    }
    try {
        WriteReplacing(target, bytes);
    } catch (const EFile& e) {
        error = e.text();
        return false;
    }
    return true;
}

int CountPages(const PreparedReport& report) {
    Renderer renderer(report, nullptr, nullptr, 0, 0);
    renderer.setArea(referenceArea(report.layout));
    return renderer.run();
}

QImage RenderPage(const PreparedReport& report, int page, double dpi, int pages) {
    const QPageLayout layout = pageLayout(report.layout);
    QImage image(layout.fullRectPixels(qRound(dpi)).size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(dpi / kReferenceDpi, dpi / kReferenceDpi);
    painter.translate(layout.paintRectPixels(int(kReferenceDpi)).topLeft());
    Renderer renderer(report, &painter, nullptr, page, pages > 0 ? pages : CountPages(report));
    renderer.setArea(referenceArea(report.layout));
    renderer.run();
    return image;
}

} // namespace talver
