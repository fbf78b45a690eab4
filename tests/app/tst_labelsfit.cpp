#include "app/application.h"
#include "app/fittext.h"
#include "app/frm_About.h"
#include "app/frm_Main.h"
#include "app/frm_Options.h"
#include "app/shortcutedit.h"
#include "fakehttpclient.h"
#include "lang/langresource.h"
#include "lang/localizeoptions.h"
#include "settings/settings.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QSlider>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QtTest>
#include <cmath>
#include <memory>
#include <optional>

// Every text of the main window, the Options pages and the About box shows
// whole, descenders and accents included, in every interface language. The
// check is made on the glyphs' own outlines, laid out where the control's
// style draws its text, against the rectangle the style gives that text and
// against every parent on the way to the window.
namespace {

// Where a control draws its text, as its style does.
struct TTextSpot
{
    QRect Rect;
    int Flags = 0;
    QFont Font;
    QString Text;
};

QString WithoutMnemonic(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

std::optional<TTextSpot> SpotOf(QWidget* control)
{
    QStyle* style = control->style();
    if (auto* label = qobject_cast<QLabel*>(control)) {
        if (label->text().isEmpty() || !label->pixmap().isNull())
            return std::nullopt;
        const int m = label->margin();
        const bool mnemonic = label->buddy() && label->text().contains(u'&');
        // A label aligns text in a right-to-left script by the text's direction.
        const Qt::LayoutDirection direction =
            label->text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
        const Qt::Alignment align = QStyle::visualAlignment(direction, label->alignment());
        QRect rect = label->contentsRect().adjusted(m, m, -m, -m);
        if (const int indent = label->indent(); indent > 0) {
            if (align & Qt::AlignLeft)
                rect.setLeft(rect.left() + indent);
            if (align & Qt::AlignRight)
                rect.setRight(rect.right() - indent);
            if (align & Qt::AlignTop)
                rect.setTop(rect.top() + indent);
            if (align & Qt::AlignBottom)
                rect.setBottom(rect.bottom() - indent);
        }
        return TTextSpot{rect, int(align) | (mnemonic ? Qt::TextShowMnemonic : 0), label->font(),
                         label->text()};
    }
    auto* button = qobject_cast<QAbstractButton*>(control);
    if (!button || button->text().isEmpty())
        return std::nullopt;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    const int leftCentred =
        int(QStyle::visualAlignment(button->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter));
    if (qobject_cast<QCheckBox*>(button))
        return TTextSpot{style->subElementRect(QStyle::SE_CheckBoxContents, &option, button),
                         leftCentred | Qt::TextShowMnemonic, button->font(), button->text()};
    if (qobject_cast<QRadioButton*>(button))
        return TTextSpot{style->subElementRect(QStyle::SE_RadioButtonContents, &option, button),
                         leftCentred | Qt::TextShowMnemonic, button->font(), button->text()};
    auto* push = qobject_cast<QPushButton*>(button);
    if (!push)
        return std::nullopt;
    if (push->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    if (push->isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    QRect rect = style->subElementRect(QStyle::SE_PushButtonContents, &option, push);
    int flags = Qt::AlignVCenter | Qt::TextShowMnemonic;
    if (option.icon.isNull()) {
        flags |= Qt::AlignHCenter;
    } else {
        // As the common style lays out an icon and a text side by side,
        // centred together, with 4 pixels between them.
        const int textWidth = push->fontMetrics().boundingRect(option.rect, flags, option.text).width();
        const int labelWidth = option.iconSize.width() + 4 + textWidth;
        rect.setLeft(rect.x() + (rect.width() - labelWidth) / 2 + option.iconSize.width() + 4);
        flags |= Qt::AlignLeft;
    }
    return TTextSpot{rect, flags, push->font(), push->text()};
}

struct TDrawnText
{
    // The line's own box and the outline of its glyphs.
    QRectF Line;
    QRectF Ink;
};

// The text laid out on one line in `spot.Rect` as QPainter::drawText places
// it, in the control's coordinates. Drawn at `scale`, the glyphs come from a
// font `scale` times the size and the baseline falls on a whole device pixel.
TDrawnText Draw(const TTextSpot& spot, qreal scale)
{
    const QString text = spot.Flags & Qt::TextShowMnemonic ? WithoutMnemonic(spot.Text) : spot.Text;
    QTextLayout layout(text, spot.Font);
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    const qreal width = line.naturalTextWidth();
    // The unrounded line height, as QPainter::drawText centres it.
    const qreal height = line.ascent() + line.descent();
    const QRectF r(spot.Rect);
    qreal x = r.x();
    qreal y = r.y();
    if (spot.Flags & Qt::AlignRight)
        x += r.width() - width;
    else if (spot.Flags & Qt::AlignHCenter)
        x += (r.width() - width) / 2;
    if (spot.Flags & Qt::AlignBottom)
        y += r.height() - height;
    else if (spot.Flags & Qt::AlignVCenter)
        y += (r.height() - height) / 2;
    QRectF ink;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        QRawFont font = run.rawFont();
        font.setPixelSize(font.pixelSize() * scale);
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            // Across, the outline as it is; down, the rows the hinted glyph
            // covers.
            const QRectF outline = font.pathForGlyph(glyphs[i]).boundingRect();
            const QRectF rows = font.boundingRect(glyphs[i]);
            if (outline.isEmpty() || rows.isEmpty())
                continue;
            const qreal baseline = std::round((y + positions[i].y()) * scale) / scale;
            ink |= QRectF(QPointF(outline.left(), rows.top()) / scale,
                          QSizeF(outline.width(), rows.height()) / scale)
                       .translated(x + positions[i].x(), baseline);
        }
    }
    return {QRectF(x, y, width, height), ink};
}

bool Within(const QRectF& inner, const QRectF& outer)
{
    return inner.left() >= outer.left() && inner.top() >= outer.top() && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

QString Show(const QRectF& r)
{
    return QStringLiteral("(%1,%2 %3x%4)")
        .arg(r.x(), 0, 'f', 1)
        .arg(r.y(), 0, 'f', 1)
        .arg(r.width(), 0, 'f', 1)
        .arg(r.height(), 0, 'f', 1);
}

// Empty when the text of `control` shows whole; otherwise where it is cut.
QString CutOf(QWidget* control)
{
    // A wrapped label needs the lines its text takes at its width.
    if (auto* label = qobject_cast<QLabel*>(control); label && label->wordWrap()) {
        const QRect box = label->contentsRect();
        const int needed = label->heightForWidth(box.width());
        if (needed > box.height())
            return label->objectName() + QStringLiteral(" \"") + label->text() +
                   QStringLiteral("\": %1 pixels high, the text takes %2").arg(box.height()).arg(needed);
        if (!label->parentWidget()->rect().contains(label->geometry()))
            return label->objectName() + QStringLiteral(" beyond ") + label->parentWidget()->objectName();
        return QString();
    }
    const std::optional<TTextSpot> spot = SpotOf(control);
    if (!spot)
        return QString();
    const TDrawnText drawn = Draw(*spot, control->devicePixelRatio());
    QRectF ink = drawn.Ink;
    if (ink.isEmpty())
        return QString();
    const QString name = control->objectName() + QStringLiteral(" \"") + spot->Text + u'"';
    // drawText clips to its rectangle only when the line does not fit in it.
    const QRectF clip = Within(drawn.Line, spot->Rect) ? QRectF(control->rect()) : QRectF(spot->Rect);
    if (!Within(ink, clip))
        return name + QStringLiteral(": text ") + Show(ink) + QStringLiteral(" beyond its box ") + Show(clip);
    // Nothing above the control hides it: neither a parent's edge nor a
    // sibling drawn over it.
    for (QWidget* w = control; !w->isWindow(); w = w->parentWidget()) {
        QWidget* parent = w->parentWidget();
        ink.translate(w->pos());
        if (!Within(ink, parent->rect()))
            return name + QStringLiteral(": text ") + Show(ink) + QStringLiteral(" beyond ") +
                   parent->objectName() + u' ' + Show(parent->rect());
        if (qobject_cast<QStackedWidget*>(parent))
            continue;
        for (QWidget* sibling : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (sibling != w && !sibling->isHidden() && !sibling->isWindow() &&
                QRectF(sibling->geometry()).intersects(ink))
                return name + QStringLiteral(": text ") + Show(ink) + QStringLiteral(" under ") +
                       sibling->objectName() + u' ' + Show(sibling->geometry());
        }
    }
    return QString();
}

// A group box's title and a page's tab are drawn in rectangles of their own,
// sized to their texts by the style; those must lie inside the box or bar.
QString TitleCutOf(QWidget* control)
{
    if (auto* box = qobject_cast<QGroupBox*>(control)) {
        if (box->title().isEmpty())
            return QString();
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.textAlignment = box->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect title =
            box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        if (!box->rect().contains(title))
            return box->objectName() + QStringLiteral(" \"") + box->title() + QStringLiteral("\": title ") +
                   Show(title) + QStringLiteral(" beyond the box ") + Show(box->rect());
    }
    if (auto* bar = qobject_cast<QTabBar*>(control)) {
        for (int i = 0; i < bar->count(); ++i) {
            const QRect tab = bar->tabRect(i);
            const int text = bar->fontMetrics().horizontalAdvance(WithoutMnemonic(bar->tabText(i)));
            if (!bar->rect().contains(tab) || tab.width() < text)
                return QStringLiteral("tab \"") + bar->tabText(i) + QStringLiteral("\" ") + Show(tab) +
                       QStringLiteral(" in its bar ") + Show(bar->rect());
        }
    }
    return QString();
}

QStringList CutsIn(QWidget* window)
{
    QStringList cuts;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // A page behind another is checked when it is in front.
        if (control->isWindow() || !control->isVisible())
            continue;
        for (const QString& cut : {CutOf(control), TitleCutOf(control)}) {
            if (!cut.isEmpty())
                cuts << cut;
        }
    }
    return cuts;
}

} // namespace

class TestLabelsFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void textsShowWhole_data();
    void textsShowWhole();

private:
    QTemporaryDir FDir;
    std::unique_ptr<TfrmMain> FMain;
};

void TestLabelsFit::initTestCase()
{
    QVERIFY(FDir.isValid());
    Settings.IniPath = FDir.filePath(QStringLiteral("Parlino.ini"));
    // Without fontconfig's fonts the metrics would be those of a stand-in.
    for (const char* family : {"Noto Sans", "Noto Sans CJK JP", "Noto Sans Georgian", "Noto Sans Arabic"})
        QVERIFY2(QFontDatabase::hasFamily(QLatin1String(family)),
                 qPrintable(QStringLiteral("%1 missing: fonts-noto-core and fonts-noto-cjk give the real "
                                           "metrics")
                                .arg(QLatin1String(family))));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(12);
    qInfo("Tahoma is drawn with %s", qPrintable(QFontInfo(tahoma).family()));
    FMain = std::make_unique<TfrmMain>(std::make_unique<TFakeHttpClient>());
    FMain->show();
    QVERIFY(QTest::qWaitForWindowExposed(FMain.get()));
    const qreal scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                            ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                            : 1.0;
    QCOMPARE(FMain->devicePixelRatio(), scale);
}

void TestLabelsFit::cleanupTestCase()
{
    FMain.reset();
}

void TestLabelsFit::textsShowWhole_data()
{
    QTest::addColumn<QByteArray>("code");
    const InterfaceLanguageList languages = ReadInterfaceLanguageList();
    QCOMPARE(languages.size(), 69);
    for (const InterfaceLanguage& language : languages)
        QTest::newRow(language.code.constData()) << language.code;
}

void TestLabelsFit::textsShowWhole()
{
    QFETCH(QByteArray, code);
    QStringList cuts;

    // The main window, one language after another as the user switches.
    // Its texts are fitted between applying them and arranging the
    // language row, which moves what follows the labels.
    Settings.DisplayLanguageCode = QString::fromLatin1(code);
    FMain->ApplyInterfaceLanguage();
    cuts << CutsIn(FMain.get());

    // Both pages of the Options dialog, the sample at its largest size.
    TfrmOptions options;
    LocalizeOptionsDialog(&options);
    options.show();
    QVERIFY(QTest::qWaitForWindowExposed(&options));
    options.tbFont->setValue(options.tbFont->maximum());
    cuts << CutsIn(&options);
    // The Connection page as a refused port leaves it, with its message.
    options.rbManuallyProxy->setChecked(true);
    options.edtAddress->setText(QStringLiteral("10.0.0.1"));
    options.edtPort->setText(QStringLiteral("70000"));
    options.btnOk->click();
    QCOMPARE(options.PageControl1->currentWidget(), options.tsConnection);
    QVERIFY(options.labPortError->isVisible());
    cuts << CutsIn(&options);
    // The Shortcut page, with the longest reason a key is refused.
    options.PageControl1->setCurrentWidget(options.tsShortcut);
    options.labShortcutRefused->setText(TShortcutEdit::Refusal(QKeyCombination(Qt::Key_A)));
    QVERIFY(!options.labShortcutRefused->text().isEmpty());
    cuts << CutsIn(&options);
    cuts.removeDuplicates();

    TfrmAbout about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    cuts << CutsIn(&about);

    QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join(QStringLiteral("\n    "))));
}

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TestLabelsFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_labelsfit.moc"
