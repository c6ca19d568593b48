#pragma once
// The backstage view behind the "FILE" button: a column of tabs ("Open",
// "Save", "Save As", "Help", "About") and buttons ("New", "Print",
// "Properties") on the left, the active tab's page on the right. "Save" is
// not a page: choosing it asks for the save at once.

#include <QHash>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QToolButton;
class TLink;

class TBackstageView : public QWidget {
    Q_OBJECT
public:
    explicit TBackstageView(QWidget* parent = nullptr);

    // The active tab's objectName ("bvtsOpen", "bvtsSaveAs", ...).
    QString ActiveTab() const;
    void SetActiveTab(const QString& name);
    QToolButton* Tab(const QString& name) const;

    QToolButton* NewBtnFileMenu = nullptr;
    QToolButton* dxbtnPrint = nullptr;
    QToolButton* dxbtnProperties = nullptr;
    QListWidget* bvgcLocations = nullptr;
    QListWidget* bvgcRecentDocuments = nullptr;
    QListWidget* bvgcRecentPaths = nullptr;
    QListWidget* SaveAsLocations = nullptr;
    QListWidget* SaveAsRecentPaths = nullptr;
    QPushButton* OpenBrowse = nullptr;
    QPushButton* SaveAsBrowse = nullptr;
    TLink* ProgramHelpLink = nullptr;
    TLink* ProductDocumentationLink = nullptr;
    TLink* DocumentationLink = nullptr;
    TLink* CheckForUpdateLink = nullptr;
    TLink* VPLink03 = nullptr;
    TLink* UrlLink = nullptr;
    QLabel* lblProgramName = nullptr;
    QLabel* lblVersion01 = nullptr;
    QLabel* lblMakers = nullptr;

signals:
    // The "Save" tab was chosen.
    void saveRequested();
    // Esc, or the back button: return to the main pages.
    void closeRequested();
    // "Backup" was chosen among the "Open" page's locations.
    void backupRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* addTab(const QString& name, const QString& caption, const QString& icon);
    QToolButton* addButton(const QString& name, const QString& caption, const QString& icon);
    QWidget* makeOpenPage();
    QWidget* makeSaveAsPage();
    QWidget* makeHelpPage();
    QWidget* makeAboutPage();
    void showLocation(int row);

    QWidget* m_Column = nullptr;
    QButtonGroup* m_Tabs = nullptr;
    QLabel* m_Caption = nullptr;
    QStackedWidget* m_Pages = nullptr;
    QStackedWidget* m_OpenPane = nullptr;
    int m_ShownLocation = 0;
    QHash<QString, QWidget*> m_PageOf;
};
