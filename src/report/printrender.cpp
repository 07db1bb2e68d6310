#include "report/printrender.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

#include <memory>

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
// data rows as fit on each page, then the summary. Rich text (title, column titles, summary,
// page header and footer) is laid out by QTextDocument; the data rows are one line each and
// are drawn straight into the grid, which keeps a long report linear in time and memory.
class Renderer {
public:
    // `painter` null: the pages are only counted. `only` > 0: only that page is painted.
    Renderer(const PreparedReport& report, QPainter* painter, QPagedPaintDevice* paged, int only)
        : report_(report), layout_(report.layout), painter_(painter), paged_(paged), only_(only),
          font_(layout_.font) {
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
        QFont rowFont(font_);
        rowFont.setPixelSize(qRound(layout_.fontSize * kReferenceDpi / 72.0));
        if (painter_) painter_->setFont(rowFont);
        rowHeight_ = QFontMetricsF(font_, &reference()).height() + 2 * pad_;
        prepareColumns();

        startPage();
        if (!report_.title.isEmpty()) drawFlowing(report_.title);
        if (layout_.loaded && !layout_.columns.isEmpty()) {
            drawColumnTitles();
            for (std::size_t r = 0; r < report_.rows.size() && !done(); ++r) {
                if (y_ + rowHeight_ > body_.bottom()) {
                    startPage();
                    drawColumnTitles();
                }
                if (visible())
                    drawRow(report_.cells(r));
                else
                    y_ += rowHeight_;
            }
        }
        if (!report_.summary.isEmpty() && !done()) drawFlowing(report_.summary);
        return pageNumber_;
    }

    void setArea(const QRectF& area) { area_ = area; }

private:
    bool visible() const { return painter_ && (only_ == 0 || pageNumber_ == only_); }
    bool done() const { return only_ > 0 && pageNumber_ > only_; }

    std::unique_ptr<QTextDocument> document(const QString& html, double width) const {
        auto doc = std::make_unique<QTextDocument>();
        doc->documentLayout()->setPaintDevice(&reference());
        doc->setDefaultFont(font_);
        doc->setDocumentMargin(0);
        doc->setHtml(html);
        doc->setTextWidth(width);
        return doc;
    }

    double partHeight(const QString& html, double width) const {
        if (html.isEmpty()) return 0;
        return document(QString(html).replace(QLatin1String("[PAGE#]"), QLatin1String("0")), width)
            ->size()
            .height();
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
        if (paged_ && pageNumber_ > 0 && only_ == 0) paged_->newPage();
        ++pageNumber_;
        drawPart(report_.pageHeader, 0);
        drawPart(report_.pageFooter, area_.height() - footerHeight_);
        y_ = body_.top();
    }

    void drawPart(const QString& html, double top) {
        if (html.isEmpty() || !visible()) return;
        auto doc =
            document(QString(html).replace(QLatin1String("[PAGE#]"), QString::number(pageNumber_)),
                     body_.width());
        painter_->save();
        painter_->translate(0, top);
        doc->drawContents(painter_);
        painter_->restore();
    }

    // Rich text from the current position on, continued on new pages when it does not fit.
    void drawFlowing(const QString& html) {
        auto doc = document(html, body_.width());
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

    void drawGridRow(double height) {
        painter_->setPen(pen_);
        painter_->drawLine(QPointF(x_.front(), y_), QPointF(x_.back(), y_));
        painter_->drawLine(QPointF(x_.front(), y_ + height), QPointF(x_.back(), y_ + height));
        for (const double x : x_) painter_->drawLine(QPointF(x, y_), QPointF(x, y_ + height));
    }

    void drawColumnTitles() {
        if (!visible()) {
            y_ += titleHeight_ + (layout_.numberRow ? rowHeight_ : 0);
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
            for (qsizetype c = 0; c < layout_.columns.size(); ++c)
                numbers << QString::number(c + 1);
            drawRow(numbers, true);
        }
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

    const PreparedReport& report_;
    const PrintTemplate& layout_;
    QPainter* painter_;
    QPagedPaintDevice* paged_;
    int only_;
    QFont font_;
    QPen pen_;
    QRectF area_, body_;
    std::vector<double> x_; // the grid's vertical lines
    std::vector<std::unique_ptr<QTextDocument>> titles_;
    double headerHeight_ = 0, footerHeight_ = 0, titleHeight_ = 0, rowHeight_ = 0, pad_ = 0;
    double y_ = 0;
    int pageNumber_ = 0;
};

} // namespace

void ApplyPageLayout(const PrintTemplate& layout, QPagedPaintDevice& device) {
    device.setPageLayout(pageLayout(layout));
}

int RenderReport(const PreparedReport& report, QPagedPaintDevice& device) {
    ApplyPageLayout(report.layout, device);
    QPainter painter;
    if (!painter.begin(&device)) return 0;
    painter.scale(device.logicalDpiX() / kReferenceDpi, device.logicalDpiY() / kReferenceDpi);
    Renderer renderer(report, &painter, &device, 0);
    renderer.setArea(referenceArea(report.layout));
    return renderer.run();
}

bool WritePdf(const PreparedReport& report, const QString& target, QString& error) {
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        error = out.errorString();
        return false;
    }
    {
        QPdfWriter pdf(&out);
        pdf.setResolution(int(kReferenceDpi));
        pdf.setTitle(QStringLiteral("Форма 1ДФ"));
        pdf.setCreator(QStringLiteral("Тальвер"));
        if (RenderReport(report, pdf) == 0) {
            out.cancelWriting();
            error = QStringLiteral("cannot be written");
            return false;
        }
    }
    if (!out.commit()) {
        error = out.errorString();
        return false;
    }
    return true;
}

int CountPages(const PreparedReport& report) {
    Renderer renderer(report, nullptr, nullptr, 0);
    renderer.setArea(referenceArea(report.layout));
    return renderer.run();
}

QImage RenderPage(const PreparedReport& report, int page, double dpi) {
    const QPageLayout layout = pageLayout(report.layout);
    QImage image(layout.fullRectPixels(qRound(dpi)).size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(dpi / kReferenceDpi, dpi / kReferenceDpi);
    painter.translate(layout.paintRectPixels(int(kReferenceDpi)).topLeft());
    Renderer renderer(report, &painter, nullptr, page);
    renderer.setArea(referenceArea(report.layout));
    renderer.run();
    return image;
}

} // namespace talver
