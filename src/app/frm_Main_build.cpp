#include "app/alignlayout.h"
#include "app/artwork.h"
#include "app/busyanimation.h"
#include "app/clicklabel.h"
#include "app/fittext.h"
#include "app/frm_Main.h"
#include "app/messagebox.h"
#include "app/statusbar.h"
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
    FUi.pnlTop = MakePanel(this, "pnlTop", {width, TopHeight});
    FUi.TntImage1 = Named(new QLabel(FUi.pnlTop), "TntImage1");
    FUi.TntImage1->setPixmap(ArtPixmap(QStringLiteral("banner"), {260, 60}, devicePixelRatio()));
    LayoutOf(FUi.pnlTop)->AddPlaced(FUi.TntImage1, {0, 0, 260, 60});
    FUi.imgHelp = Named(new TClickLabel(FUi.pnlTop), "imgHelp");
    FUi.imgHelp->setPixmap(ArtPixmap(QStringLiteral("help"), {16, 16}, devicePixelRatio()));
    LayoutOf(FUi.pnlTop)
        ->AddPlaced(FUi.imgHelp, {653, 23, 16, 16}, TAlignLayout::akTop | TAlignLayout::akRight);
    FUi.labHelp = Named(new TClickLabel(FUi.pnlTop), "labHelp");
    FUi.labHelp->setText(QStringLiteral("Help"));
    FUi.labHelp->setAlignment(Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute);
    LayoutOf(FUi.pnlTop)
        ->AddPlaced(FUi.labHelp, {672, 23, 24, 14}, TAlignLayout::akTop | TAlignLayout::akRight);
    KeepDesignGeometry(FUi.labHelp);

    FUi.TntBevel1 = Named(new QFrame(this), "TntBevel1");
    FUi.TntBevel1->setFrameShape(QFrame::HLine);
    FUi.TntBevel1->setFrameShadow(QFrame::Sunken);

    // Source half.
    FUi.pnlFrom = MakePanel(this, "pnlFrom", {width, DesignFromHeight});
    FUi.Panel6 = MakePanel(FUi.pnlFrom, "Panel6", {width, HalfHeaderHeight});
    FUi.labFrom = MakeBoldLabel(FUi.Panel6, "labFrom", QStringLiteral("Translate from :"));
    LayoutOf(FUi.Panel6)->AddPlaced(FUi.labFrom, {15, 12, 97, 14});
    KeepDesignGeometry(FUi.labFrom);
    FUi.cmbFromLang = Named(new TLanguageSelector(FUi.Panel6), "cmbFromLang");
    LayoutOf(FUi.Panel6)->AddPlaced(FUi.cmbFromLang, {121, 9, 192, 22});
    FUi.pnl5 = MakePanel(FUi.Panel6, "pnl5", {23, HalfHeaderHeight});
    FUi.pnl2 = MakePanel(FUi.Panel6, "pnl2", {160, HalfHeaderHeight});
    LayoutOf(FUi.Panel6)->AddAligned(FUi.pnl5, TAlign::Right, 23);
    LayoutOf(FUi.Panel6)->AddAligned(FUi.pnl2, TAlign::Right, 160);
    FUi.btnOpen = AddToolButton(FUi.pnl2, "btnOpen", {14, 8}, QStringLiteral("Open"), QStringLiteral("open"),
                                SourcePane);
    FUi.btnClear = AddToolButton(FUi.pnl2, "btnClear", {43, 8}, QStringLiteral("Clear"),
                                 QStringLiteral("clear"), SourcePane);
    FUi.btnSave = AddToolButton(FUi.pnl2, "btnSave", {73, 8}, QStringLiteral("Save"), QStringLiteral("save"),
                                SourcePane);
    FUi.btnCopy = AddToolButton(FUi.pnl2, "btnCopy", {103, 8}, QStringLiteral("Copy To Clipboard"),
                                QStringLiteral("copy"), SourcePane);
    FUi.btnPaste = AddToolButton(FUi.pnl2, "btnPaste", {133, 8}, QStringLiteral("Paste From Clipboard"),
                                 QStringLiteral("paste"), SourcePane);

    FUi.E1 = Named(new TPaneEdit(SourcePane, false, FUi.pnlFrom), "E1");
    FUi.Panel1 = MakePanel(FUi.pnlFrom, "Panel1", {5, DesignFromHeight - HalfHeaderHeight});
    FUi.pnl3 = MakePanel(FUi.pnlFrom, "pnl3", {5, DesignFromHeight - HalfHeaderHeight});
    LayoutOf(FUi.pnlFrom)->AddAligned(FUi.Panel6, TAlign::Top, HalfHeaderHeight);
    LayoutOf(FUi.pnlFrom)->AddAligned(FUi.Panel1, TAlign::Right, 5);
    LayoutOf(FUi.pnlFrom)->AddAligned(FUi.pnl3, TAlign::Left, 5);
    LayoutOf(FUi.pnlFrom)->AddAligned(FUi.E1, TAlign::Fill, 0);

    // Result half.
    FUi.pnlTo = MakePanel(this, "pnlTo", {width, toHeight});
    FUi.Panel5 = MakePanel(FUi.pnlTo, "Panel5", {width, HalfHeaderHeight});
    FUi.labTo = MakeBoldLabel(FUi.Panel5, "labTo", QStringLiteral("Translate into :"));
    LayoutOf(FUi.Panel5)->AddPlaced(FUi.labTo, {15, 13, 93, 14});
    KeepDesignGeometry(FUi.labTo);
    FUi.cmbToLang = Named(new TLanguageSelector(FUi.Panel5), "cmbToLang");
    LayoutOf(FUi.Panel5)->AddPlaced(FUi.cmbToLang, {121, 9, 192, 22});
    FUi.btnSwap = Named(new QToolButton(FUi.Panel5), "btnSwap");
    FUi.btnSwap->setAutoRaise(true);
    FUi.btnSwap->setFocusPolicy(Qt::NoFocus);
    FUi.btnSwap->setToolTip(QStringLiteral("Swap"));
    FUi.btnSwap->setIcon(ArtIcon(QStringLiteral("swap")));
    FUi.btnSwap->setIconSize({32, 32});
    LayoutOf(FUi.Panel5)
        ->AddPlaced(FUi.btnSwap, {320, 3, 33, 33}, TAlignLayout::akLeft | TAlignLayout::akBottom);
    FUi.ImgLoad = Named(new QLabel(FUi.Panel5), "ImgLoad");
    FUi.ImgLoad->setAlignment(Qt::AlignCenter);
    FBusy = std::make_unique<TBusyAnimation>(FUi.ImgLoad);
    LayoutOf(FUi.Panel5)->AddPlaced(FUi.ImgLoad, {365, 14, 16, 13});
    FUi.Panel9 = MakePanel(FUi.Panel5, "Panel9", {23, HalfHeaderHeight});
    FUi.pnl1 = MakePanel(FUi.Panel5, "pnl1", {160, HalfHeaderHeight});
    LayoutOf(FUi.Panel5)->AddAligned(FUi.Panel9, TAlign::Right, 23);
    LayoutOf(FUi.Panel5)->AddAligned(FUi.pnl1, TAlign::Right, 160);
    FUi.btnClear2 = AddToolButton(FUi.pnl1, "btnClear2", {14, 9}, QStringLiteral("Clear"),
                                  QStringLiteral("clear"), ResultPane);
    FUi.btnSave2 = AddToolButton(FUi.pnl1, "btnSave2", {43, 9}, QStringLiteral("Save"),
                                 QStringLiteral("save"), ResultPane);
    FUi.btnCopy2 = AddToolButton(FUi.pnl1, "btnCopy2", {73, 9}, QStringLiteral("Copy To Clipboard"),
                                 QStringLiteral("copy"), ResultPane);
    FUi.btnPaste2 = AddToolButton(FUi.pnl1, "btnPaste2", {103, 9}, QStringLiteral("Paste From Clipboard"),
                                  QStringLiteral("paste"), ResultPane);
    FUi.btnPrint = AddToolButton(FUi.pnl1, "btnPrint", {133, 9}, QStringLiteral("Print"),
                                 QStringLiteral("print"), ResultPane);

    FUi.Panel2 = MakePanel(FUi.pnlTo, "Panel2", {5, toHeight - HalfHeaderHeight});
    FUi.E2 = Named(new TPaneEdit(ResultPane, true, FUi.pnlTo), "E2");
    FUi.pnl4 = MakePanel(FUi.pnlTo, "pnl4", {5, toHeight - HalfHeaderHeight});
    LayoutOf(FUi.pnlTo)->AddAligned(FUi.Panel5, TAlign::Top, HalfHeaderHeight);
    LayoutOf(FUi.pnlTo)->AddAligned(FUi.Panel2, TAlign::Left, 5);
    LayoutOf(FUi.pnlTo)->AddAligned(FUi.pnl4, TAlign::Right, 5);
    LayoutOf(FUi.pnlTo)->AddAligned(FUi.E2, TAlign::Fill, 0);

    // Translate strip and status bar.
    FUi.pnlBottom = MakePanel(this, "pnlBottom", {width, BottomHeight});
    FUi.btnTrans = Named(new QPushButton(QStringLiteral("Translate"), FUi.pnlBottom), "btnTrans");
    FUi.btnTrans->setIcon(ArtIcon(QStringLiteral("globe")));
    FUi.btnTrans->setIconSize({16, 16});
    LayoutOf(FUi.pnlBottom)
        ->AddPlaced(FUi.btnTrans, {574, 10, 130, 25}, TAlignLayout::akTop | TAlignLayout::akRight);
    KeepDesignGeometry(FUi.btnTrans);

    FUi.Bar = Named(new TStatusBar(this), "Bar");
    FUi.BarPanel0 = Named(new QLabel(FUi.Bar), "BarPanel0");
    FUi.Bar->addWidget(FUi.BarPanel0, 1);

    FClientLayout->AddAligned(FUi.pnlTop, TAlign::Top, TopHeight);
    FClientLayout->AddAligned(FUi.TntBevel1, TAlign::Top, RuleHeight);
    FClientLayout->AddAligned(FUi.pnlFrom, TAlign::Top, DesignFromHeight);
    FClientLayout->AddAligned(FUi.Bar, TAlign::Bottom, BarHeight);
    FClientLayout->AddAligned(FUi.pnlBottom, TAlign::Bottom, BottomHeight);
    FClientLayout->AddAligned(FUi.pnlTo, TAlign::Fill, 0);

    for (TPaneEdit* pane : {FUi.E1, FUi.E2}) {
        connect(pane, &QWidget::customContextMenuRequested, this,
                [this, pane](const QPoint& pos) { E1ContextPopup(pane, pos); });
    }
    connect(FUi.imgHelp, &TClickLabel::Clicked, this, Reported([this] { labHelpClick(FUi.imgHelp); }));
    connect(FUi.labHelp, &TClickLabel::Clicked, this, Reported([this] { labHelpClick(FUi.labHelp); }));
    connect(FUi.btnTrans, &QPushButton::clicked, this, Reported([this] { btnTransClick(); }));
    connect(FUi.btnSwap, &QToolButton::clicked, this, Reported([this] { btnSwapClick(); }));
    connect(FUi.btnOpen, &QToolButton::clicked, this, Reported([this] { btnOpenClick(); }));
    connect(FUi.btnPrint, &QToolButton::clicked, this, Reported([this] { btnPrintClick(); }));
    for (QToolButton* button : {FUi.btnClear, FUi.btnClear2})
        connect(button, &QToolButton::clicked, this, Reported([this, button] { btnClearClick(button); }));
    for (QToolButton* button : {FUi.btnSave, FUi.btnSave2})
        connect(button, &QToolButton::clicked, this, Reported([this, button] { btnSaveClick(button); }));
    for (QToolButton* button : {FUi.btnCopy, FUi.btnCopy2})
        connect(button, &QToolButton::clicked, this, Reported([this, button] { btnCopyClick(button); }));
    for (QToolButton* button : {FUi.btnPaste, FUi.btnPaste2})
        connect(button, &QToolButton::clicked, this, Reported([this, button] { btnPasteClick(button); }));

    setTabOrder(FUi.btnTrans, FUi.cmbFromLang);
    setTabOrder(FUi.cmbFromLang, FUi.E1);
    setTabOrder(FUi.E1, FUi.cmbToLang);
    setTabOrder(FUi.cmbToLang, FUi.E2);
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
    FUi.pmHelp = Named(new QMenu(this), "pmHelp");
    FUi.miOpen = AddMenuItem(FUi.pmHelp, "miOpen", QStringLiteral("Open"), QStringLiteral("book"));
    FUi.N5 = AddSeparator(FUi.pmHelp, "N5");
    FUi.miOptions = AddMenuItem(FUi.pmHelp, "miOptions", QStringLiteral("Options"), QStringLiteral("gear"));
    FUi.N3 = AddSeparator(FUi.pmHelp, "N3");
    FUi.miWebSite =
        AddMenuItem(FUi.pmHelp, "miWebSite", QStringLiteral("Visit Home"), QStringLiteral("website"));
    FUi.miContactUs =
        AddMenuItem(FUi.pmHelp, "miContactUs", QStringLiteral("Contact Us"), QStringLiteral("mail"));
    FUi.N1 = AddSeparator(FUi.pmHelp, "N1");
    FUi.miAbout = AddMenuItem(FUi.pmHelp, "miAbout", QStringLiteral("About"), QStringLiteral("about"));
    FUi.N4 = AddSeparator(FUi.pmHelp, "N4");
    FUi.miClose = AddMenuItem(FUi.pmHelp, "miClose", QStringLiteral("Close"), QStringLiteral("exit"));
    connect(FUi.miOpen, &QAction::triggered, this, Reported([this] { miOpenClick(); }));
    connect(FUi.miOptions, &QAction::triggered, this, Reported([this] { miOptionsClick(); }));
    connect(FUi.miWebSite, &QAction::triggered, this, Reported([this] { miWebSiteClick(); }));
    connect(FUi.miContactUs, &QAction::triggered, this, Reported([this] { miContactUsClick(); }));
    connect(FUi.miAbout, &QAction::triggered, this, Reported([this] { miAboutClick(); }));
    connect(FUi.miClose, &QAction::triggered, this, Reported([this] { miCloseClick(); }));

    FUi.pmTrans = Named(new QMenu(this), "pmTrans");
    FUi.pmTrans->setProperty("Tag", SourcePane);
    FUi.Cut1 = AddMenuItem(FUi.pmTrans, "Cut1", QStringLiteral("Cut"), QStringLiteral("cut"));
    FUi.Copy1 = AddMenuItem(FUi.pmTrans, "Copy1", QStringLiteral("Copy"), QStringLiteral("copy"));
    FUi.Paste1 = AddMenuItem(FUi.pmTrans, "Paste1", QStringLiteral("Paste"), QStringLiteral("paste"));
    FUi.N6 = AddSeparator(FUi.pmTrans, "N6");
    FUi.Clear1 = AddMenuItem(FUi.pmTrans, "Clear1", QStringLiteral("Clear"), QStringLiteral("clear"));
    connect(FUi.Cut1, &QAction::triggered, this, Reported([this] { Cut1Click(); }));
    connect(FUi.Copy1, &QAction::triggered, this, Reported([this] { Copy1Click(); }));
    connect(FUi.Paste1, &QAction::triggered, this, Reported([this] { Paste1Click(); }));
    connect(FUi.Clear1, &QAction::triggered, this, Reported([this] { Clear1Click(); }));
}
