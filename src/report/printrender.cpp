#include "report/printrender.h"

#include "core/errors.h"
#include "storage/filereplacement.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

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
                    drawRow(report_.cells(r));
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
        titleHeight_ = 0;
        for (qsizetype c = 0; c < layout_.columns.size(); ++c) {
            auto doc = document(QStringLiteral("<p align=\"center\">") + layout_.columns[c].title +
                                    QStringLiteral("</p>"),
                                x_[std::size_t(c) + 1] - x_[std::size_t(c)] - 2 * pad_);
            titleHeight_ = std::max(titleHeight_, doc->size().height() + 2 * pad_);
            titles_.push_back(std::move(doc));
        }
    }

    void startPage() {
        if (progress_ && progress_->ProgressStep(pageNumber_)) stopped_ = true;
        if (stopped_) return;
        if (paged_ && pageNumber_ > 0 && only_ == 0) paged_->newPage();
        ++pageNumber_;
        drawPart(report_.pageHeader, 0);
        drawPart(report_.pageFooter, area_.height() - footerHeight_);
        y_ = body_.top();
    }

    void drawPart(const QString& html, double top) {
        if (html.isEmpty() || !visible()) return;
        auto doc = document(filled(html), body_.width());
        painter_->save();
        painter_->translate(0, top);
        doc->drawContents(painter_);
        painter_->restore();
    }

    // Rich text from the current position on, continued on new pages when it does not fit.
    void drawFlowing(const QString& html) {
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

    // The row's frame; `lines` are the indexes into x_ of its vertical lines.
    void drawGridRow(double height, const std::vector<std::size_t>* lines = nullptr) {
        painter_->setPen(pen_);
        painter_->drawLine(QPointF(x_.front(), y_), QPointF(x_.back(), y_));
        painter_->drawLine(QPointF(x_.front(), y_ + height), QPointF(x_.back(), y_ + height));
        if (lines) {
            for (const std::size_t i : *lines)
                painter_->drawLine(QPointF(x_[i], y_), QPointF(x_[i], y_ + height));
        } else {
            for (const double x : x_) painter_->drawLine(QPointF(x, y_), QPointF(x, y_ + height));
        }
    }

    void drawColumnTitles() {
        if (!visible()) {
            y_ += titleHeight_ + (layout_.numberRow ? rowHeight_ : 0);
            firstRowTop_ = y_;
            return;
        }
        drawGridRow(titleHeight_);
        for (std::size_t c = 0; c < titles_.size(); ++c) {
            painter_->save();
            painter_->translate(x_[c] + pad_, y_ + pad_);
            titles_[c]->drawContents(painter_);
            painter_->restore();
        }
        y_ += titleHeight_;
        if (layout_.numberRow) {
            QStringList numbers;
            for (const TemplateColumn& c : layout_.columns) numbers << c.number;
            drawRow(numbers, true);
        }
        firstRowTop_ = y_;
    }

    void drawRow(const QStringList& cells, bool centred = false) {
        drawGridRow(rowHeight_);
        for (qsizetype c = 0; c < cells.size() && c < layout_.columns.size(); ++c) {
            const std::size_t i = std::size_t(c);
            const QRectF cell(x_[i] + pad_, y_, x_[i + 1] - x_[i] - 2 * pad_, rowHeight_);
            const Qt::Alignment a =
                centred ? Qt::AlignHCenter : alignment(layout_.columns[c].align);
            painter_->drawText(cell, int(a | Qt::AlignVCenter), cells[c]);
        }
        y_ += rowHeight_;
    }

    // The totals row: bold, a cell over the columns joined to it; a text wider than its cell is
    // drawn in a smaller size so that it stays on one line.
    void drawTotals() {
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
    double headerHeight_ = 0, footerHeight_ = 0, titleHeight_ = 0, rowHeight_ = 0, pad_ = 0;
    double y_ = 0, firstRowTop_ = 0;
    int pageNumber_ = 0;
    Progress* progress_ = nullptr;
    bool stopped_ = false;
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
            error = pages < 0 ? QString() : QStringLiteral("cannot be written");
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
