#pragma once

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QToolButton;
class QWidget;
class TClickLabel;
class TPaneEdit;
class TTrayIcon;

// The main window's controls, built and owned by the window (as children of
// it). Each keeps its designed name as member and object name. The window's
// helpers take this record, or the few controls they use, never the window.
struct TMainControls
{
    QWidget* pnlTop = nullptr;
    QLabel* TntImage1 = nullptr;
    TClickLabel* imgHelp = nullptr;
    TClickLabel* labHelp = nullptr;
    QFrame* TntBevel1 = nullptr;

    QWidget* pnlFrom = nullptr;
    QWidget* Panel6 = nullptr;
    QLabel* labFrom = nullptr;
    QComboBox* cmbFromLang = nullptr;
    QWidget* pnl2 = nullptr;
    QWidget* pnl5 = nullptr;
    QToolButton* btnOpen = nullptr;
    QToolButton* btnClear = nullptr;
    QToolButton* btnSave = nullptr;
    QToolButton* btnCopy = nullptr;
    QToolButton* btnPaste = nullptr;
    TPaneEdit* E1 = nullptr;
    QWidget* Panel1 = nullptr;
    QWidget* pnl3 = nullptr;

    QWidget* pnlTo = nullptr;
    QWidget* Panel5 = nullptr;
    QLabel* labTo = nullptr;
    QComboBox* cmbToLang = nullptr;
    QToolButton* btnSwap = nullptr;
    QLabel* ImgLoad = nullptr;
    QWidget* pnl1 = nullptr;
    QWidget* Panel9 = nullptr;
    QToolButton* btnClear2 = nullptr;
    QToolButton* btnSave2 = nullptr;
    QToolButton* btnCopy2 = nullptr;
    QToolButton* btnPaste2 = nullptr;
    QToolButton* btnPrint = nullptr;
    QWidget* Panel2 = nullptr;
    TPaneEdit* E2 = nullptr;
    QWidget* pnl4 = nullptr;

    QWidget* pnlBottom = nullptr;
    QPushButton* btnTrans = nullptr;
    // Beside Translate while a job runs (TWindowCancel).
    QPushButton* btnCancel = nullptr;
    QStatusBar* Bar = nullptr;
    QLabel* BarPanel0 = nullptr;

    QMenu* pmHelp = nullptr;
    QAction* miOpen = nullptr;
    QAction* N5 = nullptr;
    QAction* miOptions = nullptr;
    QAction* N3 = nullptr;
    QAction* miWebSite = nullptr;
    QAction* miContactUs = nullptr;
    QAction* N1 = nullptr;
    QAction* miAbout = nullptr;
    QAction* N4 = nullptr;
    QAction* miClose = nullptr;

    QMenu* pmTrans = nullptr;
    QAction* Cut1 = nullptr;
    QAction* Copy1 = nullptr;
    QAction* Paste1 = nullptr;
    QAction* N6 = nullptr;
    QAction* Clear1 = nullptr;

    // The notification-area icon; while no tray shows it, a close request
    // ends the program.
    TTrayIcon* CoolTrayIcon1 = nullptr;
};
