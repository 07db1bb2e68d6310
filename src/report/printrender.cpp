#include "report/printrender.h"

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <memory>

namespace talver {
namespace {

// Rows laid out at once at first; then about a page and a quarter.
constexpr std::size_t kFirstBatchRows = 80;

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

class Renderer {
public:
    Renderer(const PreparedReport& report, QPagedPaintDevice& device)
        : report_(report), device_(device), font_(report.layout.font) {
        font_.setPointSizeF(report.layout.fontSize);
    }

    int run() {
        QPainter painter;
        if (!painter.begin(&device_)) return 0;
        painter_ = &painter;
        const double width = device_.width();
        headerHeight_ = partHeight(report_.pageHeader, width);
        footerHeight_ = partHeight(report_.pageFooter, width);
        const double gap = report_.pageHeader.isEmpty() && report_.pageFooter.isEmpty()
                               ? 0
                               : device_.logicalDpiY() / 25.4 * 2; // 2 mm
        body_ = QRectF(0, headerHeight_ + (headerHeight_ > 0 ? gap : 0), width,
                       device_.height() - headerHeight_ - footerHeight_ -
                           (headerHeight_ > 0 ? gap : 0) - (footerHeight_ > 0 ? gap : 0));
        if (body_.height() < device_.height() / 4.0) body_ = QRectF(0, 0, width, device_.height());

        // Each batch holds a little more than a page of rows: drawing one page of a document
        // costs in proportion to the whole document, so documents stay about two pages long.
        std::size_t next = 0, batchRows = kFirstBatchRows;
        bool first = true;
        do {
            const std::size_t end = std::min(report_.rows.size(), next + batchRows);
            const bool last = end == report_.rows.size();
            std::unique_ptr<QTextDocument> doc = batch(first, next, end, last);
            const int pages = doc->pageCount();
            if (!last && pages < 2) { // the page is not full yet: more rows
                batchRows *= 2;
                continue;
            }
            int drawn = pages;
            std::size_t carried = end;
            if (!last) {
                // The rows that begin on the batch's last page start the next batch.
                carried = firstRowOnPage(*doc, next, end, pages - 1);
                if (carried > next) {
                    drawn = pages - 1;
                    const std::size_t perPage = (carried - next) / std::size_t(drawn);
                    batchRows = std::max(batchRows / 2, perPage + perPage / 4 + 4);
                } else {
                    carried = end;
                }
            }
            for (int p = 0; p < drawn; ++p) drawPage(*doc, p);
            next = carried;
            first = false;
        } while (next < report_.rows.size());
        painter.end();
        return pageNumber_;
    }

private:
    std::unique_ptr<QTextDocument> newDocument(double width) const {
        auto doc = std::make_unique<QTextDocument>();
        doc->documentLayout()->setPaintDevice(&device_);
        doc->setDefaultFont(font_);
        doc->setDocumentMargin(0);
        doc->setTextWidth(width);
        return doc;
    }

    double partHeight(const QString& html, double width) const {
        if (html.isEmpty()) return 0;
        auto doc = newDocument(width);
        doc->setHtml(QString(html).replace(QLatin1String("[PAGE#]"), QLatin1String("0")));
        return doc->size().height();
    }

    std::unique_ptr<QTextDocument> batch(bool first, std::size_t from, std::size_t to, bool last) {
        auto doc = newDocument(body_.width());
        doc->setPageSize(body_.size());
        dataTable_ = nullptr;
        QTextCursor cursor(doc.get());
        cursor.beginEditBlock(); // laid out once, at the end
        if (first && !report_.layout.title.isEmpty()) {
            cursor.insertHtml(report_.title);
            cursor.insertBlock();
        }
        const PrintTemplate& t = report_.layout;
        if (t.loaded && !t.columns.isEmpty()) {
            const int header = t.numberRow ? 2 : 1;
            const int columns = int(t.columns.size());
            QTextTableFormat format;
            format.setBorder(device_.logicalDpiX() / 150.0); // a third of a millimetre
            format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            format.setBorderCollapse(true);
            format.setCellSpacing(0);
            format.setCellPadding(device_.logicalDpiX() / 150.0);
            format.setHeaderRowCount(header);
            format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            QList<QTextLength> widths;
            for (const TemplateColumn& c : t.columns)
                widths << QTextLength(QTextLength::PercentageLength, c.width);
            format.setColumnWidthConstraints(widths);
            QTextTable* table = dataTable_ =
                cursor.insertTable(header + int(to - from), columns, format);
            QTextBlockFormat centred;
            centred.setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            for (int c = 0; c < columns; ++c) {
                QTextCursor cell = table->cellAt(0, c).firstCursorPosition();
                cell.setBlockFormat(centred);
                cell.insertHtml(t.columns[c].title);
                if (t.numberRow) {
                    QTextCursor number = table->cellAt(1, c).firstCursorPosition();
                    number.setBlockFormat(centred);
                    number.insertText(QString::number(c + 1));
                }
            }
            QList<QTextBlockFormat> aligned;
            for (const TemplateColumn& c : t.columns) {
                QTextBlockFormat f;
                f.setAlignment(alignment(c.align));
                aligned << f;
            }
            for (std::size_t r = from; r < to; ++r) {
                const QStringList cells = report_.cells(r);
                for (int c = 0; c < columns && c < cells.size(); ++c) {
                    QTextCursor cell =
                        table->cellAt(header + int(r - from), c).firstCursorPosition();
                    cell.setBlockFormat(aligned[c]);
                    cell.insertText(cells[c]);
                }
            }
            cursor.movePosition(QTextCursor::End);
        }
        if (last && !report_.summary.isEmpty()) {
            cursor.insertBlock();
            cursor.insertHtml(report_.summary);
        }
        cursor.endEditBlock();
        return doc;
    }

    std::size_t firstRowOnPage(QTextDocument& doc, std::size_t from, std::size_t to,
                               int page) const {
        QTextTable* table = dataTable_;
        if (!table) return to;
        const int header = table->format().headerRowCount();
        QAbstractTextDocumentLayout* layout = doc.documentLayout();
        // Rows only move down the pages: look for the first one from the end.
        std::size_t found = to;
        for (std::size_t r = to; r-- > from;) {
            const QTextBlock block =
                table->cellAt(header + int(r - from), 0).firstCursorPosition().block();
            if (int(layout->blockBoundingRect(block).top() / body_.height()) < page) break;
            found = r;
        }
        return found;
    }

    void drawPart(const QString& html, double top) {
        if (html.isEmpty()) return;
        auto doc = newDocument(body_.width());
        doc->setHtml(QString(html).replace(QLatin1String("[PAGE#]"), QString::number(pageNumber_)));
        painter_->save();
        painter_->translate(0, top);
        doc->drawContents(painter_);
        painter_->restore();
    }

    void drawPage(QTextDocument& doc, int page) {
        if (pageNumber_ > 0) device_.newPage();
        ++pageNumber_;
        drawPart(report_.pageHeader, 0);
        painter_->save();
        painter_->translate(body_.left(), body_.top() - page * body_.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, page * body_.height(), body_.width(), body_.height());
        // context.clip alone keeps the other pages out; a painter clip would cost every glyph.
        doc.documentLayout()->draw(painter_, context);
        painter_->restore();
        drawPart(report_.pageFooter, device_.height() - footerHeight_);
    }

    const PreparedReport& report_;
    QPagedPaintDevice& device_;
    QFont font_;
    QPainter* painter_ = nullptr;
    QRectF body_;
    QTextTable* dataTable_ = nullptr; // the data rows' table of the current batch
    double headerHeight_ = 0, footerHeight_ = 0;
    int pageNumber_ = 0;
};

} // namespace

void ApplyPageLayout(const PrintTemplate& layout, QPagedPaintDevice& device) {
    const QPageSize size(layout.pageSize == QLatin1String("A3") ? QPageSize::A3 : QPageSize::A4);
    device.setPageLayout(
        QPageLayout(size, layout.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                    layout.margins, QPageLayout::Millimeter));
}

int RenderReport(const PreparedReport& report, QPagedPaintDevice& device) {
    ApplyPageLayout(report.layout, device);
    return Renderer(report, device).run();
}

} // namespace talver
