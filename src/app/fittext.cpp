#include "app/fittext.h"

#include "app/clicklabel.h"
#include "app/maincontrols.h"

#include <QCheckBox>
#include <QGlyphRun>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <vector>

namespace {

const char* const AnchorsProperty = "FitAnchors";
const char* const DesignProperty = "FitDesign";

// A text that grows toward a neighbour stops this far from it, unless the
// design put them closer.
constexpr int MinGapAcross = 6;
constexpr int MinGapDown = 2;
constexpr int MaxKeptMargin = 12;

QString WithoutMnemonics(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

// What a single line of `text` needs of the rectangle QPainter::drawText
// places it in with `flags`: a size that holds the glyphs, from whichever
// font draws each of them, with the baseline of a centred line falling on
// either side of a half pixel; and how far the glyphs reach past the edge the
// line is aligned to, which no size can hold. `wholeLine` asks for room for
// the line's own height too: drawText clips to a rectangle that the line does
// not fit.
struct TTextBox
{
    QSize Size;
    int Overhang = 0;
};

TTextBox TextBox(const QWidget* control, const QString& text, int flags, bool wholeLine)
{
    const QString shown = flags & Qt::TextShowMnemonic ? WithoutMnemonics(text) : text;
    QTextLayout layout(shown, control->font());
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    // The line runs in the painter's direction, which is the control's.
    option.setTextDirection(control->layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(INT_MAX / 256);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    const qreal advance = line.naturalTextWidth();
    const qreal ascent = line.ascent();
    const qreal descent = line.descent();
    // The hinted glyph boxes give the rows a glyph covers; its outline may
    // still reach a fraction further across.
    QRectF ink(0, 0, advance, 0);
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont glyphFont = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const QPointF origin = positions[i] - QPointF(0, ascent);
            ink |= glyphFont.boundingRect(glyphs[i]).translated(origin);
            ink |= glyphFont.pathForGlyph(glyphs[i]).boundingRect().translated(origin);
        }
    }
    const qreal left = std::min<qreal>(0, ink.left());
    const qreal right = std::max(advance, ink.right());
    const qreal above = std::max<qreal>(0, -ink.top());
    const qreal below = std::max<qreal>(0, ink.bottom());
    TTextBox box;
    qreal width = advance;
    if (flags & Qt::AlignHCenter) {
        width = std::max(advance - 2 * left, 2 * right - advance) + 1;
    } else if (flags & Qt::AlignRight) {
        width -= left;
        box.Overhang = int(std::ceil(right - advance));
    } else {
        width = right;
        box.Overhang = int(std::ceil(-left));
    }
    qreal height = ascent + below + 1;
    if (flags & Qt::AlignVCenter)
        height = std::max(descent - ascent + 2 * above, ascent - descent + 2 * below) + 1;
    else if (flags & Qt::AlignBottom)
        height = descent + above + 1;
    if (wholeLine)
        height = std::max(height, ascent + descent);
    box.Size = QSize(int(std::ceil(width)), int(std::ceil(height)));
    return box;
}

// A label aligns plain text in a right-to-left script to the other side,
// unless its alignment is absolute.
Qt::Alignment DrawnAlignment(const QLabel* label)
{
    return QStyle::visualAlignment(label->text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight,
                                   label->alignment());
}

bool IsPlainText(const QLabel* label)
{
    switch (label->textFormat()) {
    case Qt::PlainText:
        return true;
    case Qt::AutoText:
        return !Qt::mightBeRichText(label->text());
    default:
        return false;
    }
}

QStyleOptionButton ButtonOption(const QAbstractButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    if (auto* push = qobject_cast<const QPushButton*>(button)) {
        if (push->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
    }
    return option;
}

// The size a control needs for its text, and for a label the indent that
// keeps a glyph reaching past its aligned edge inside it.
struct TTextFit
{
    QSize Size;
    int Indent = 0;
};

std::optional<TTextFit> FitOf(const QWidget* control)
{
    if (auto* label = qobject_cast<const QLabel*>(control)) {
        const QString text = label->text();
        if (text.isEmpty() || !label->pixmap().isNull() || label->movie() || label->wordWrap() ||
            !IsPlainText(label))
            return std::nullopt;
        const int m = label->margin();
        const QRect rect = label->contentsRect().adjusted(m, m, -m, -m);
        const bool mnemonic = label->buddy() && text.contains(u'&');
        const Qt::Alignment align = DrawnAlignment(label);
        const int flags = int(align) | (mnemonic ? Qt::TextShowMnemonic : 0);
        TTextBox box = TextBox(label, text, flags, false);
        // A label indents its text from the top and bottom edges too. What
        // reaches into the indent shows once the line is clipped no more.
        const int indent = align & (Qt::AlignTop | Qt::AlignBottom) ? 0 : box.Overhang;
        if (indent > 0)
            box = TextBox(label, text, flags, true);
        return TTextFit{label->size() - rect.size() + box.Size + QSize(indent, 0), indent};
    }
    auto* button = qobject_cast<const QAbstractButton*>(control);
    if (!button || button->text().isEmpty())
        return std::nullopt;
    const QStyleOptionButton option = ButtonOption(button);
    const QStyle* style = button->style();
    constexpr int leftMiddle = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;
    const bool check = qobject_cast<const QCheckBox*>(button);
    if (check || qobject_cast<const QRadioButton*>(button)) {
        // A glyph reaching past the text's left edge lands in the gap after
        // the indicator, where nothing clips it.
        const QRect rect = style->subElementRect(
            check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, button);
        const QRect indicator = style->subElementRect(
            check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &option, button);
        const QSize need = button->size() - rect.size() + TextBox(button, option.text, leftMiddle, true).Size;
        return TTextFit{need.expandedTo(QSize(0, indicator.height()))};
    }
    if (!qobject_cast<const QPushButton*>(button))
        return std::nullopt;
    const QRect contents = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const QSize frame = button->size() - contents.size();
    if (option.icon.isNull())
        return TTextFit{frame +
                        TextBox(button, option.text, Qt::AlignCenter | Qt::TextShowMnemonic, true).Size};
    // The icon and the text are centred together, 4 pixels apart; halving
    // what is left may lose a pixel.
    const QSize text = TextBox(button, option.text, leftMiddle, true).Size;
    return TTextFit{frame + QSize(option.iconSize.width() + 4 + text.width() + 1,
                                  std::max(text.height(), option.iconSize.height()))};
}

QRect DesignOf(QWidget* w)
{
    const QVariant stored = w->property(DesignProperty);
    if (stored.isValid())
        return stored.toRect();
    w->setProperty(DesignProperty, w->geometry());
    return w->geometry();
}

Qt::Edges AnchorsOf(const QWidget* w)
{
    const QVariant stored = w->property(AnchorsProperty);
    return stored.isValid() ? Qt::Edges(stored.toInt()) : Qt::Edges(Qt::LeftEdge | Qt::TopEdge);
}

// Panels and group boxes whose children sit at fixed places.
bool IsPlacedContainer(const QWidget* w)
{
    if (w->layout())
        return false;
    return qobject_cast<const QGroupBox*>(w) || w->metaObject() == &QWidget::staticMetaObject;
}

QList<QWidget*> PlacedChildren(const QWidget* container)
{
    QList<QWidget*> children;
    for (QWidget* child : container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow())
            children << child;
    }
    return children;
}

QStackedWidget* PagesOf(const QTabWidget* tabs)
{
    return tabs->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

enum class TRef
{
    Start,
    Centre,
    End
};

// One child along one axis of its parent. Its reference point (its start,
// centre or end, by how its text is aligned or how it is anchored) moves by
// D; its length is what it needs, or more when it stretches with its parent.
struct TSpan
{
    int S0 = 0;
    int E0 = 0;
    int Need = 0;
    TRef Ref = TRef::Start;
    bool Text = false;
    bool KeepEnd = false;
    bool Stretch = false;
    bool Centred = false;
    int Group = -1;
    int D = 0;
    int Length = 0;

    int Start() const
    {
        switch (Ref) {
        case TRef::End:
            return E0 + D - Length;
        case TRef::Centre:
            return int(std::floor((S0 + E0 - Length) / 2.0)) + D;
        case TRef::Start:
            break;
        }
        return S0 + D;
    }
    int End() const { return Start() + Length; }
};

// Places the spans along one axis of a parent designed `designLength` long:
// every span at least its needed length, none nearer to the parent's start
// than the designed children are, none over the span before it; what follows
// a span moves on with its end (across) or only as far as it must (down,
// where rows have room between them). `fixedLength` is the parent's length
// when it is given; otherwise the parent grows as far as its children need,
// keeping the design's smallest end margin, or MaxKeptMargin of a larger
// one. Returns the parent's length.
int SolveAxis(std::vector<TSpan>& spans, const std::vector<std::vector<int>>& before, int designLength,
              bool across, int fixedLength)
{
    if (spans.empty())
        return fixedLength >= 0 ? fixedLength : designLength;
    int startMargin = INT_MAX;
    int endMargin = INT_MAX;
    for (const TSpan& s : spans) {
        startMargin = std::min(startMargin, s.S0);
        endMargin = std::min(endMargin, designLength - s.E0);
    }
    startMargin = std::max(startMargin, 0);
    // Room the design left free past its nearest child is used before the
    // parent grows, down to a margin like the dialogs' own.
    endMargin = std::clamp(endMargin, 0, MaxKeptMargin);
    const int minGap = across ? MinGapAcross : MinGapDown;
    int length = fixedLength >= 0 ? fixedLength : designLength;

    // Every step only moves spans on or lengthens them, within bounds set by
    // the finite number of spans; the round limit is a guard.
    for (int round = 0; round < 1000; ++round) {
        bool changed = false;
        const int growth = length - designLength;
        auto moveOn = [&changed](TSpan& s, int d) {
            if (d > s.D) {
                s.D = d;
                changed = true;
            }
        };
        for (size_t i = 0; i < spans.size(); ++i) {
            TSpan& b = spans[i];
            int wanted = b.Need;
            if (b.Stretch)
                wanted = std::max(wanted, b.E0 + growth - b.Start());
            if (wanted != b.Length) {
                b.Length = wanted;
                changed = true;
            }
            if (b.KeepEnd)
                moveOn(b, growth);
            if (b.Centred)
                moveOn(b, growth / 2);
            const int lowest = std::min(b.S0, startMargin);
            if (b.Start() < lowest)
                moveOn(b, b.D + lowest - b.Start());
            for (const int a : before[i]) {
                const TSpan& p = spans[size_t(a)];
                moveOn(b, across || !p.Text ? p.End() - p.E0 : p.D);
                const int nearest = p.End() + std::min(b.S0 - p.E0, minGap);
                if (b.Start() < nearest)
                    moveOn(b, b.D + nearest - b.Start());
            }
        }
        for (TSpan& s : spans) {
            if (s.Group < 0)
                continue;
            for (const TSpan& t : spans) {
                if (t.Group == s.Group)
                    moveOn(s, t.D);
            }
        }
        if (fixedLength < 0) {
            int needed = designLength;
            for (const TSpan& s : spans)
                needed = std::max(needed, s.End() + endMargin);
            if (needed > length) {
                length = needed;
                changed = true;
            }
        }
        if (!changed)
            break;
    }
    return length;
}

// Spans whose design intervals overlap on the other axis are in one row (or
// column) and may push each other.
bool Overlap(int a0, int a1, int b0, int b1)
{
    return a0 < b1 && b0 < a1;
}

TSpan MakeSpan(int start, int length, int need, TRef textRef, bool text, bool startEdge, bool endEdge)
{
    TSpan s;
    s.S0 = start;
    s.E0 = start + length;
    s.Need = std::max(need, length);
    s.Length = s.Need;
    s.Text = text;
    s.Ref = textRef;
    if (startEdge && endEdge) {
        s.Stretch = true;
        s.Ref = TRef::Start;
    } else if (endEdge) {
        s.KeepEnd = true;
        s.Ref = TRef::End;
    } else if (!startEdge) {
        s.Centred = true;
        s.Ref = TRef::Centre;
    }
    return s;
}

// How the text of a control sits in it, across and down.
std::pair<TRef, TRef> TextRefs(const QWidget* w)
{
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        const Qt::Alignment a = DrawnAlignment(label);
        const TRef across = a & Qt::AlignRight     ? TRef::End
                            : a & Qt::AlignHCenter ? TRef::Centre
                                                   : TRef::Start;
        const TRef down = a & Qt::AlignBottom ? TRef::End : a & Qt::AlignVCenter ? TRef::Centre : TRef::Start;
        return {across, down};
    }
    // A button grows away from the edges it is anchored to.
    return {TRef::Start, TRef::Centre};
}

// Fits one form. The texts are measured once each: every container is
// measured again for each way its parent tries it.
class TFormFitter
{
public:
    // Fits the children of `container`, designed `designSize`, to their
    // texts; returns the size the container needs. With `fixedSize` valid
    // the container has that size; with `apply` the children are moved and
    // resized.
    QSize FitChildren(QWidget* container, QSize designSize, QSize fixedSize, bool apply);

private:
    const std::optional<TTextFit>& Fit(QWidget* w);
    QSize NeedOf(QWidget* w);
    void Resize(QWidget* w, const QRect& design, const QRect& placed);

    QHash<QWidget*, std::optional<TTextFit>> FFits;
};

const std::optional<TTextFit>& TFormFitter::Fit(QWidget* w)
{
    auto it = FFits.find(w);
    if (it == FFits.end())
        it = FFits.insert(w, FitOf(w));
    return *it;
}

void TFormFitter::Resize(QWidget* w, const QRect& design, const QRect& placed)
{
    w->setGeometry(placed);
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        if (QStackedWidget* pages = PagesOf(tabs)) {
            const QSize pageDesign = DesignOf(pages).size();
            const QSize pageSize = pageDesign + (placed.size() - design.size());
            for (int i = 0; i < tabs->count(); ++i)
                FitChildren(tabs->widget(i), pageDesign, pageSize, true);
        }
    } else if (IsPlacedContainer(w)) {
        FitChildren(w, design.size(), placed.size(), true);
    }
}

QSize TFormFitter::NeedOf(QWidget* w)
{
    const QSize design = DesignOf(w).size();
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        QStackedWidget* pages = PagesOf(tabs);
        if (!pages)
            return design;
        const QSize pageDesign = DesignOf(pages).size();
        QSize growth(0, 0);
        for (int i = 0; i < tabs->count(); ++i)
            growth = growth.expandedTo(FitChildren(tabs->widget(i), pageDesign, QSize(), false) - pageDesign);
        return design + growth;
    }
    if (IsPlacedContainer(w) && !PlacedChildren(w).isEmpty())
        return FitChildren(w, design, QSize(), false);
    return design;
}

QSize TFormFitter::FitChildren(QWidget* container, QSize designSize, QSize fixedSize, bool apply)
{
    const QList<QWidget*> children = PlacedChildren(container);
    const size_t n = size_t(children.size());
    std::vector<QRect> design(n);
    std::vector<TSpan> across(n);
    std::vector<TSpan> down(n);
    for (size_t i = 0; i < n; ++i) {
        QWidget* child = children[qsizetype(i)];
        design[i] = DesignOf(child);
        const std::optional<TTextFit>& fit = Fit(child);
        const bool text = fit.has_value();
        const auto [refAcross, refDown] = text ? TextRefs(child) : std::pair{TRef::Start, TRef::Start};
        if (text && fit->Indent > 0) {
            // The label reaches out past its aligned edge; its text stays.
            if (refAcross == TRef::End)
                design[i].setRight(design[i].right() + fit->Indent);
            else
                design[i].setLeft(design[i].left() - fit->Indent);
        }
        const QSize need = text ? design[i].size().expandedTo(fit->Size) : NeedOf(child);
        const Qt::Edges anchors = AnchorsOf(child);
        across[i] = MakeSpan(design[i].x(), design[i].width(), need.width(), refAcross, text,
                             anchors & Qt::LeftEdge, anchors & Qt::RightEdge);
        down[i] = MakeSpan(design[i].y(), design[i].height(), need.height(), refDown, text,
                           anchors & Qt::TopEdge, anchors & Qt::BottomEdge);
    }

    // Across: what stands to the right in the same row follows; controls
    // aligned on one designed edge (a column of labels, of fields) stay so.
    std::vector<std::vector<int>> before(n);
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j) {
            if (across[j].E0 <= across[i].S0 &&
                Overlap(design[i].top(), design[i].bottom() + 1, design[j].top(), design[j].bottom() + 1))
                before[i].push_back(int(j));
        }
        across[i].Group = int(i);
        for (size_t j = 0; j < i; ++j) {
            const bool sameEdge = across[i].Ref == across[j].Ref &&
                                  ((across[i].Ref == TRef::Start && across[i].S0 == across[j].S0) ||
                                   (across[i].Ref == TRef::End && across[i].E0 == across[j].E0));
            if (sameEdge) {
                across[i].Group = across[j].Group;
                break;
            }
        }
    }
    const int width =
        SolveAxis(across, before, designSize.width(), true, fixedSize.isValid() ? fixedSize.width() : -1);

    // Down: what stands below, where the fitted widths overlap, follows; a
    // row (controls side by side) moves as one.
    for (size_t i = 0; i < n; ++i) {
        before[i].clear();
        for (size_t j = 0; j < n; ++j) {
            if (down[j].E0 <= down[i].S0 &&
                Overlap(across[i].Start(), across[i].End(), across[j].Start(), across[j].End()))
                before[i].push_back(int(j));
        }
        down[i].Group = int(i);
    }
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < i; ++j) {
            if (Overlap(down[i].S0, down[i].E0, down[j].S0, down[j].E0)) {
                const int from = down[i].Group;
                for (TSpan& s : down) {
                    if (s.Group == from)
                        s.Group = down[j].Group;
                }
            }
        }
    }
    const int height =
        SolveAxis(down, before, designSize.height(), false, fixedSize.isValid() ? fixedSize.height() : -1);

    if (apply) {
        for (size_t i = 0; i < n; ++i) {
            QWidget* child = children[qsizetype(i)];
            if (auto* label = qobject_cast<QLabel*>(child)) {
                const std::optional<TTextFit>& fit = Fit(label);
                label->setIndent(fit && fit->Indent > 0 ? fit->Indent : -1);
            }
            const QRect placed(across[i].Start(), down[i].Start(), across[i].Length, down[i].Length);
            Resize(child, design[i], placed);
        }
    }
    return {width, height};
}

} // namespace

QSize TextFitSize(const QWidget* control)
{
    const std::optional<TTextFit> fit = FitOf(control);
    return fit ? fit->Size : QSize();
}

void SetFitAnchors(QWidget* control, Qt::Edges anchors)
{
    control->setProperty(AnchorsProperty, int(anchors));
}

void FitFormTexts(QWidget* form)
{
    const QSize design = DesignOf(form).size();
    TFormFitter fitter;
    const QSize need = fitter.FitChildren(form, design, QSize(), false);
    fitter.FitChildren(form, design, need, true);
    if (form->minimumSize() == form->maximumSize())
        form->setFixedSize(need);
    else
        form->resize(need);
}

void KeepDesignGeometry(QWidget* control)
{
    control->setProperty(DesignProperty, control->geometry());
}

namespace {

// Grows a main-window control to its text from its designed height, centred
// on it: a label from the width of its text, keeping the edge its text is
// aligned to, the Translate button from its designed width, keeping its right
// edge, to which it is anchored.
void FitInPlace(QWidget* control)
{
    const std::optional<TTextFit> fit = FitOf(control);
    if (!fit)
        return;
    const QRect design = DesignOf(control);
    QRect g = control->geometry();
    if (auto* label = qobject_cast<QLabel*>(control)) {
        // The text's edge lies inside the indent of an earlier fit.
        const int oldIndent = std::max(0, label->indent());
        const int width = std::max(fit->Size.width(), g.width() - oldIndent + fit->Indent);
        if (DrawnAlignment(label) & Qt::AlignRight) {
            g.setRight(g.right() - oldIndent + fit->Indent);
            g.setLeft(g.right() + 1 - width);
        } else {
            g.setLeft(g.left() + oldIndent - fit->Indent);
            g.setWidth(width);
        }
        label->setIndent(fit->Indent > 0 ? fit->Indent : -1);
    } else {
        g.setLeft(g.right() + 1 - std::max(fit->Size.width(), design.width()));
    }
    const int height = std::max(fit->Size.height(), design.height());
    g.setTop(design.top() - (height - design.height()) / 2);
    g.setHeight(height);
    control->setGeometry(g);
}

} // namespace

void FitMainWindowTexts(const TMainControls& ui)
{
    for (QWidget* control : std::initializer_list<QWidget*>{ui.labFrom, ui.labTo, ui.labHelp, ui.btnTrans})
        FitInPlace(control);
}
