#include "app/alignlayout.h"
#include "app/artwork.h"
#include "app/busyanimation.h"
#include "app/clicklabel.h"
#include "app/fittext.h"
#include "app/frm_Main.h"
#include "app/messagebox.h"
#include "lang/languageselector.h"
#include "panes/paneedit.h"
#include "panes/panes.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

// Building the window's controls and menus, with their fixed names,
// places and tags.

namespace {

using TAlign = TAlignLayout::TAlign;

constexpr int TopHeight = 60;
constexpr int RuleHeight = 2;
constexpr int HalfHeaderHeight = 41;
constexpr int BottomHeight = 41;
constexpr int BarHeight = 22;
constexpr int DesignFromHeight = 185;

template <typename T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QWidget* MakePanel(QWidget* parent, const char* name, QSize designSize)
{
    auto* panel = Named(new QWidget(parent), name);
    new TAlignLayout(panel, designSize);
    return panel;
}

TAlignLayout* LayoutOf(QWidget* panel)
{
    return static_cast<TAlignLayout*>(panel->layout());
}

QLabel* MakeBoldLabel(QWidget* parent, const char* name, const QString& caption)
{
    auto* label = Named(new QLabel(caption, parent), name);
    // Absolute: a text in a right-to-left script keeps the designed side.
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter | Qt::AlignAbsolute);
    // Only the weight is the label's own; family and size follow the window,
    // also when the interface language changes its fonts.
    QFont bold;
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QAction* AddMenuItem(QMenu* menu, const char* name, const QString& caption, const QString& art)
{
    auto* action = Named(menu->addAction(caption), name);
    if (!art.isEmpty())
        action->setIcon(ArtIcon(art));
    return action;
}

QAction* AddSeparator(QMenu* menu, const char* name)
{
    return Named(menu->addSeparator(), name);
}

} // namespace

QSize TfrmMain::DesignClientSize()
{
    return DesignOuterSize - FrameAllowance;
}

void TfrmMain::BuildControls()
{
    const QSize client = DesignClientSize();
    FClientLayout = new TAlignLayout(this, client);
    const int width = client.width();
    const int toHeight =
        client.height() - TopHeight - RuleHeight - DesignFromHeight - BottomHeight - BarHeight;

    // Banner strip.
    pnlTop = MakePanel(this, "pnlTop", {width, TopHeight});
    TntImage1 = Named(new QLabel(pnlTop), "TntImage1");
    TntImage1->setPixmap(ArtPixmap(QStringLiteral("banner"), {260, 60}, devicePixelRatio()));
    LayoutOf(pnlTop)->AddPlaced(TntImage1, {0, 0, 260, 60});
    imgHelp = Named(new TClickLabel(pnlTop), "imgHelp");
    imgHelp->setPixmap(ArtPixmap(QStringLiteral("help"), {16, 16}, devicePixelRatio()));
    LayoutOf(pnlTop)->AddPlaced(imgHelp, {653, 23, 16, 16}, TAlignLayout::akTop | TAlignLayout::akRight);
    labHelp = Named(new TClickLabel(pnlTop), "labHelp");
    labHelp->setText(QStringLiteral("Help"));
    labHelp->setAlignment(Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute);
    LayoutOf(pnlTop)->AddPlaced(labHelp, {672, 23, 24, 14}, TAlignLayout::akTop | TAlignLayout::akRight);
    KeepDesignGeometry(labHelp);

    TntBevel1 = Named(new QFrame(this), "TntBevel1");
    TntBevel1->setFrameShape(QFrame::HLine);
    TntBevel1->setFrameShadow(QFrame::Sunken);

    // Source half.
    pnlFrom = MakePanel(this, "pnlFrom", {width, DesignFromHeight});
    Panel6 = MakePanel(pnlFrom, "Panel6", {width, HalfHeaderHeight});
    labFrom = MakeBoldLabel(Panel6, "labFrom", QStringLiteral("Translate from :"));
    LayoutOf(Panel6)->AddPlaced(labFrom, {15, 12, 97, 14});
    KeepDesignGeometry(labFrom);
    cmbFromLang = Named(new TLanguageSelector(Panel6), "cmbFromLang");
    LayoutOf(Panel6)->AddPlaced(cmbFromLang, {121, 9, 192, 22});
    pnl5 = MakePanel(Panel6, "pnl5", {23, HalfHeaderHeight});
    pnl2 = MakePanel(Panel6, "pnl2", {160, HalfHeaderHeight});
    LayoutOf(Panel6)->AddAligned(pnl5, TAlign::Right, 23);
    LayoutOf(Panel6)->AddAligned(pnl2, TAlign::Right, 160);
    btnOpen =
        AddToolButton(pnl2, "btnOpen", {14, 8}, QStringLiteral("Open"), QStringLiteral("open"), SourcePane);
    btnClear = AddToolButton(pnl2, "btnClear", {43, 8}, QStringLiteral("Clear"), QStringLiteral("clear"),
                             SourcePane);
    btnSave =
        AddToolButton(pnl2, "btnSave", {73, 8}, QStringLiteral("Save"), QStringLiteral("save"), SourcePane);
    btnCopy = AddToolButton(pnl2, "btnCopy", {103, 8}, QStringLiteral("Copy To Clipboard"),
                            QStringLiteral("copy"), SourcePane);
    btnPaste = AddToolButton(pnl2, "btnPaste", {133, 8}, QStringLiteral("Paste From Clipboard"),
                             QStringLiteral("paste"), SourcePane);

    E1 = Named(new TPaneEdit(SourcePane, false, pnlFrom), "E1");
    Panel1 = MakePanel(pnlFrom, "Panel1", {5, DesignFromHeight - HalfHeaderHeight});
    pnl3 = MakePanel(pnlFrom, "pnl3", {5, DesignFromHeight - HalfHeaderHeight});
    LayoutOf(pnlFrom)->AddAligned(Panel6, TAlign::Top, HalfHeaderHeight);
    LayoutOf(pnlFrom)->AddAligned(Panel1, TAlign::Right, 5);
    LayoutOf(pnlFrom)->AddAligned(pnl3, TAlign::Left, 5);
    LayoutOf(pnlFrom)->AddAligned(E1, TAlign::Fill, 0);

    // Result half.
    pnlTo = MakePanel(this, "pnlTo", {width, toHeight});
    Panel5 = MakePanel(pnlTo, "Panel5", {width, HalfHeaderHeight});
    labTo = MakeBoldLabel(Panel5, "labTo", QStringLiteral("Translate into :"));
    LayoutOf(Panel5)->AddPlaced(labTo, {15, 13, 93, 14});
    KeepDesignGeometry(labTo);
    cmbToLang = Named(new TLanguageSelector(Panel5), "cmbToLang");
    LayoutOf(Panel5)->AddPlaced(cmbToLang, {121, 9, 192, 22});
    btnSwap = Named(new QToolButton(Panel5), "btnSwap");
    btnSwap->setAutoRaise(true);
    btnSwap->setFocusPolicy(Qt::NoFocus);
    btnSwap->setToolTip(QStringLiteral("Swap"));
    btnSwap->setIcon(ArtIcon(QStringLiteral("swap")));
    btnSwap->setIconSize({32, 32});
    LayoutOf(Panel5)->AddPlaced(btnSwap, {320, 3, 33, 33}, TAlignLayout::akLeft | TAlignLayout::akBottom);
    ImgLoad = Named(new QLabel(Panel5), "ImgLoad");
    ImgLoad->setAlignment(Qt::AlignCenter);
    FBusy = std::make_unique<TBusyAnimation>(ImgLoad);
    LayoutOf(Panel5)->AddPlaced(ImgLoad, {365, 14, 16, 13});
    Panel9 = MakePanel(Panel5, "Panel9", {23, HalfHeaderHeight});
    pnl1 = MakePanel(Panel5, "pnl1", {160, HalfHeaderHeight});
    LayoutOf(Panel5)->AddAligned(Panel9, TAlign::Right, 23);
    LayoutOf(Panel5)->AddAligned(pnl1, TAlign::Right, 160);
    btnClear2 = AddToolButton(pnl1, "btnClear2", {14, 9}, QStringLiteral("Clear"), QStringLiteral("clear"),
                              ResultPane);
    btnSave2 =
        AddToolButton(pnl1, "btnSave2", {43, 9}, QStringLiteral("Save"), QStringLiteral("save"), ResultPane);
    btnCopy2 = AddToolButton(pnl1, "btnCopy2", {73, 9}, QStringLiteral("Copy To Clipboard"),
                             QStringLiteral("copy"), ResultPane);
    btnPaste2 = AddToolButton(pnl1, "btnPaste2", {103, 9}, QStringLiteral("Paste From Clipboard"),
                              QStringLiteral("paste"), ResultPane);
    btnPrint = AddToolButton(pnl1, "btnPrint", {133, 9}, QStringLiteral("Print"), QStringLiteral("print"),
                             ResultPane);

    Panel2 = MakePanel(pnlTo, "Panel2", {5, toHeight - HalfHeaderHeight});
    E2 = Named(new TPaneEdit(ResultPane, true, pnlTo), "E2");
    pnl4 = MakePanel(pnlTo, "pnl4", {5, toHeight - HalfHeaderHeight});
    LayoutOf(pnlTo)->AddAligned(Panel5, TAlign::Top, HalfHeaderHeight);
    LayoutOf(pnlTo)->AddAligned(Panel2, TAlign::Left, 5);
    LayoutOf(pnlTo)->AddAligned(pnl4, TAlign::Right, 5);
    LayoutOf(pnlTo)->AddAligned(E2, TAlign::Fill, 0);

    // Translate strip and status bar.
    pnlBottom = MakePanel(this, "pnlBottom", {width, BottomHeight});
    btnTrans = Named(new QPushButton(QStringLiteral("Translate"), pnlBottom), "btnTrans");
    btnTrans->setIcon(ArtIcon(QStringLiteral("globe")));
    btnTrans->setIconSize({16, 16});
    LayoutOf(pnlBottom)->AddPlaced(btnTrans, {574, 10, 130, 25}, TAlignLayout::akTop | TAlignLayout::akRight);
    KeepDesignGeometry(btnTrans);

    Bar = Named(new QStatusBar(this), "Bar");
    BarPanel0 = Named(new QLabel(Bar), "BarPanel0");
    Bar->addWidget(BarPanel0, 1);

    FClientLayout->AddAligned(pnlTop, TAlign::Top, TopHeight);
    FClientLayout->AddAligned(TntBevel1, TAlign::Top, RuleHeight);
    FClientLayout->AddAligned(pnlFrom, TAlign::Top, DesignFromHeight);
    FClientLayout->AddAligned(Bar, TAlign::Bottom, BarHeight);
    FClientLayout->AddAligned(pnlBottom, TAlign::Bottom, BottomHeight);
    FClientLayout->AddAligned(pnlTo, TAlign::Fill, 0);

    for (TPaneEdit* pane : {E1, E2}) {
        connect(pane, &QWidget::customContextMenuRequested, this,
                [this, pane](const QPoint& pos) { E1ContextPopup(pane, pos); });
    }
    connect(imgHelp, &TClickLabel::Clicked, this, Reported([this] { labHelpClick(imgHelp); }));
    connect(labHelp, &TClickLabel::Clicked, this, Reported([this] { labHelpClick(labHelp); }));
    connect(btnTrans, &QPushButton::clicked, this, Reported([this] { btnTransClick(); }));
    connect(btnSwap, &QToolButton::clicked, this, Reported([this] { btnSwapClick(); }));
    connect(btnOpen, &QToolButton::clicked, this, Reported([this] { btnOpenClick(); }));
    connect(btnPrint, &QToolButton::clicked, this, Reported([this] { btnPrintClick(); }));
    for (QToolButton* button : {btnClear, btnClear2})
        connect(button, &QToolButton::clicked, this, Reported([this, button] { btnClearClick(button); }));
    for (QToolButton* button : {btnSave, btnSave2})
        connect(button, &QToolButton::clicked, this, Reported([this, button] { btnSaveClick(button); }));
    for (QToolButton* button : {btnCopy, btnCopy2})
        connect(button, &QToolButton::clicked, this, Reported([this, button] { btnCopyClick(button); }));
    for (QToolButton* button : {btnPaste, btnPaste2})
        connect(button, &QToolButton::clicked, this, Reported([this, button] { btnPasteClick(button); }));

    setTabOrder(btnTrans, cmbFromLang);
    setTabOrder(cmbFromLang, E1);
    setTabOrder(E1, cmbToLang);
    setTabOrder(cmbToLang, E2);
}

QToolButton* TfrmMain::AddToolButton(QWidget* row, const char* name, QPoint pos, const QString& hint,
                                     const QString& art, int tag)
{
    auto* button = Named(new QToolButton(row), name);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(hint);
    button->setIcon(ArtIcon(art));
    button->setIconSize({16, 16});
    button->setProperty("Tag", tag);
    LayoutOf(row)->AddPlaced(button, {pos, QSize(25, 25)}, TAlignLayout::akTop | TAlignLayout::akRight);
    return button;
}

void TfrmMain::BuildMenus()
{
    pmHelp = Named(new QMenu(this), "pmHelp");
    miOpen = AddMenuItem(pmHelp, "miOpen", QStringLiteral("Open"), QStringLiteral("book"));
    N5 = AddSeparator(pmHelp, "N5");
    miOptions = AddMenuItem(pmHelp, "miOptions", QStringLiteral("Options"), QStringLiteral("gear"));
    N3 = AddSeparator(pmHelp, "N3");
    miWebSite = AddMenuItem(pmHelp, "miWebSite", QStringLiteral("Visit Home"), QStringLiteral("website"));
    miContactUs = AddMenuItem(pmHelp, "miContactUs", QStringLiteral("Contact Us"), QStringLiteral("mail"));
    N1 = AddSeparator(pmHelp, "N1");
    miAbout = AddMenuItem(pmHelp, "miAbout", QStringLiteral("About"), QStringLiteral("about"));
    N4 = AddSeparator(pmHelp, "N4");
    miClose = AddMenuItem(pmHelp, "miClose", QStringLiteral("Close"), QStringLiteral("exit"));
    connect(miOpen, &QAction::triggered, this, Reported([this] { miOpenClick(); }));
    connect(miOptions, &QAction::triggered, this, Reported([this] { miOptionsClick(); }));
    connect(miWebSite, &QAction::triggered, this, Reported([this] { miWebSiteClick(); }));
    connect(miContactUs, &QAction::triggered, this, Reported([this] { miContactUsClick(); }));
    connect(miAbout, &QAction::triggered, this, Reported([this] { miAboutClick(); }));
    connect(miClose, &QAction::triggered, this, Reported([this] { miCloseClick(); }));

    pmTrans = Named(new QMenu(this), "pmTrans");
    pmTrans->setProperty("Tag", SourcePane);
    Cut1 = AddMenuItem(pmTrans, "Cut1", QStringLiteral("Cut"), QStringLiteral("cut"));
    Copy1 = AddMenuItem(pmTrans, "Copy1", QStringLiteral("Copy"), QStringLiteral("copy"));
    Paste1 = AddMenuItem(pmTrans, "Paste1", QStringLiteral("Paste"), QStringLiteral("paste"));
    N6 = AddSeparator(pmTrans, "N6");
    Clear1 = AddMenuItem(pmTrans, "Clear1", QStringLiteral("Clear"), QStringLiteral("clear"));
    connect(Cut1, &QAction::triggered, this, Reported([this] { Cut1Click(); }));
    connect(Copy1, &QAction::triggered, this, Reported([this] { Copy1Click(); }));
    connect(Paste1, &QAction::triggered, this, Reported([this] { Paste1Click(); }));
    connect(Clear1, &QAction::triggered, this, Reported([this] { Clear1Click(); }));
}
