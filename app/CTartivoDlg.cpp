#include "CTartivoDlg.h"

#include "CAboutDlg.h"
#include "CTartivoApp.h"
#include "DialogUnits.h"
#include "MirroredPushButton.h"
#include "ResourceIds.h"
#include "ScreenFit.h"
#include "SortedListView.h"
#include "WideText.h"
#include "WordDocumentLoader.h"
#include "WordFile.h"
#include "WordInputEdit.h"
#include "WordListModel.h"

#include "collation/TableLocation.h"
#include "sorting/sortWordList.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextOption>

#include <algorithm>

namespace {

// Template 102, in dialog units.
constexpr QSize dialogSize(250, 189);
constexpr QRect inputTextRect(7, 21, 95, 159);
constexpr QRect sortButtonRect(105, 89, 40, 14);
constexpr QRect sortedListRect(148, 22, 95, 160);
constexpr QRect inputCaptionRect(14, 7, 92, 12);
constexpr QRect listCaptionRect(149, 7, 82, 12);
constexpr int dialogFontPointSize = 14;

// The template's face when it is installed, else an Urdu Naskh face of the same size and weight.
QFont dialogFont() {
    const QStringList installed = QFontDatabase::families();
    QString family;
    for (const QString& face :
         {QStringLiteral("Sabrel Web Naskh"), QStringLiteral("Noto Naskh Arabic")}) {
        if (installed.contains(face)) {
            family = face;
            break;
        }
    }
    if (family.isEmpty()) {
        const QStringList arabic = QFontDatabase::families(QFontDatabase::Arabic);
        if (!arabic.isEmpty())
            family = arabic.first();
    }
    QFont font = family.isEmpty() ? QFont() : QFont(family);
    font.setPointSize(dialogFontPointSize);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

// The room that a window manager's frame and title bar take around the dialog. The style's
// title bar is often lower than a desktop's, which is about two lines of its font.
QSize frameAllowance(const QWidget* dialog) {
    const QStyle* style = dialog->style();
    const int border = style->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const int titleBar = std::max(style->pixelMetric(QStyle::PM_TitleBarHeight),
                                  2 * QFontMetrics(QApplication::font()).height());
    return {2 * border, titleBar + 2 * border};
}

const QString wordFileFilter = QStringLiteral("متن فائلیں (*.txt);;تمام فائلیں (*)");

void setControlId(QWidget* control, int id, const char* symbol) {
    control->setObjectName(QLatin1String(symbol));
    control->setProperty("controlId", id);
}

// A read-only edit is drawn in the dialog's colour, without a frame unless it has a border.
void makeCaption(QLineEdit* caption) {
    caption->setReadOnly(true);
    caption->setFrame(false);
    caption->setContextMenuPolicy(Qt::NoContextMenu);
    QPalette palette = caption->palette();
    palette.setBrush(QPalette::Base, palette.brush(QPalette::Window));
    caption->setPalette(palette);
}

} // namespace

CTartivoDlg::CTartivoDlg(QWidget* pParent)
    : CTartivoDlg(QCoreApplication::applicationDirPath(), pParent) {}

CTartivoDlg::CTartivoDlg(const QString& programDir, QWidget* pParent)
    : QDialog(pParent), m_hIcon(CTartivoApp::LoadIcon(IDI_APP_ICON)), m_programDir(programDir) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setLayoutDirection(Qt::RightToLeft);
    setWindowTitle(QStringLiteral("KORVAN Tartivo"));
    // A screen smaller than the template gets the whole dialog scaled down with its font.
    setFont(fontToFitScreen(dialogFont(), dialogSize, frameAllowance(this),
                            screen()->availableGeometry().size()));
    createControls();
    createActions();
    createSystemMenu();
    m_loader = new WordDocumentLoader(this);

    connect(m_btnSort, &QPushButton::clicked, this, &CTartivoDlg::OnBnClickedSort);
    connect(m_actOpen, &QAction::triggered, this, &CTartivoDlg::OnFileOpen);
    connect(m_actAbout, &QAction::triggered, this, [this] { OnSysCommand(IDM_ABOUT); });
    connect(m_actSave, &QAction::triggered, this, &CTartivoDlg::OnFileSave);
    connect(m_editInput, &WordInputEdit::fileDropped, this, &CTartivoDlg::OpenWordFile);
    connect(m_loader, &WordDocumentLoader::loaded, this, &CTartivoDlg::OnWordFileLoaded);
    connect(m_loader, &WordDocumentLoader::failed, this, &CTartivoDlg::showFileProblem);
}

CTartivoDlg::~CTartivoDlg() = default;

void CTartivoDlg::createControls() {
    const DialogUnits units(font());
    const QSize client = units.toPixels(dialogSize);
    setFixedSize(client);
    const auto place = [&](QWidget* control, QRect rect) {
        control->setGeometry(units.toMirroredPixels(rect, client.width()));
    };

    // Created in template order, which is also the tab order.
    m_editInput = new WordInputEdit(this);
    setControlId(m_editInput, IDC_INPUT_TEXT, "IDC_INPUT_TEXT");
    m_editInput->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_editInput->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_editInput->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editInput->setTabChangesFocus(true);
    // The plain text layout neither takes its direction from the widget nor mirrors its
    // alignment, so both are set: lines read right to left and start at the right edge.
    QTextOption inputOption = m_editInput->document()->defaultTextOption();
    inputOption.setTextDirection(Qt::RightToLeft);
    inputOption.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    m_editInput->document()->setDefaultTextOption(inputOption);
    place(m_editInput, inputTextRect);

    m_btnSort = new MirroredPushButton(QStringLiteral("<--Sort"), this);
    setControlId(m_btnSort, IDC_SORT_BUTTON, "IDC_SORT_BUTTON");
    // A plain push button: Enter presses it only while it has the focus.
    m_btnSort->setAutoDefault(false);
    place(m_btnSort, sortButtonRect);

    m_lstSorted = new SortedListView(this);
    setControlId(m_lstSorted, IDC_SORTED_LIST, "IDC_SORTED_LIST");
    m_lstSorted->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_sortedWords = new WordListModel(m_lstSorted);
    m_lstSorted->setModel(m_sortedWords);
    place(m_lstSorted, sortedListRect);

    m_editInputCaption = new QLineEdit(this);
    setControlId(m_editInputCaption, IDC_INPUT_CAPTION, "IDC_INPUT_CAPTION");
    makeCaption(m_editInputCaption);
    m_editInputCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(m_editInputCaption, inputCaptionRect);

    m_editListCaption = new QLineEdit(this);
    setControlId(m_editListCaption, IDC_LIST_CAPTION, "IDC_LIST_CAPTION");
    makeCaption(m_editListCaption);
    m_editListCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    place(m_editListCaption, listCaptionRect);

    setTabOrder(m_editInput, m_btnSort);
    setTabOrder(m_btnSort, m_lstSorted);
    setTabOrder(m_lstSorted, m_editInputCaption);
    setTabOrder(m_editInputCaption, m_editListCaption);
}

// The entries beyond the template's: opening a word file and About in the input box's context
// menu, saving the list and the options of the order in the list's.
void CTartivoDlg::createActions() {
    m_actOpen = new QAction(QStringLiteral("&فائل کھولیں…"), this);
    m_actOpen->setShortcut(QKeySequence::Open);
    m_actAbout = new QAction(CTartivoApp::LoadString(IDS_ABOUT_MENU), this);
    m_actAbout->setShortcut(QKeySequence::HelpContents);
    m_editInput->addActions({m_actOpen, m_actAbout});

    m_actSave = new QAction(QStringLiteral("فہرست &محفوظ کریں…"), this);
    m_actSave->setShortcut(QKeySequence::Save);
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    m_actDropRepeats = new QAction(QStringLiteral("&دہرائے گئے الفاظ ایک بار"), this);
    m_actDropRepeats->setCheckable(true);
    m_actNumeric = new QAction(QStringLiteral("اعداد کو ان کی &قدر سے ترتیب دیں"), this);
    m_actNumeric->setCheckable(true);
    m_lstSorted->addActions({m_actSave, separator, m_actDropRepeats, m_actNumeric});
    m_lstSorted->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void CTartivoDlg::createSystemMenu() {
    m_sysMenu = new QMenu(this);
    m_sysMenu->addAction(QStringLiteral("Mi&nimize"))->setData(SC_MINIMIZE);
    m_sysMenu->addAction(QStringLiteral("&Close"))->setData(SC_CLOSE);
}

void CTartivoDlg::setVisible(bool visible) {
    if (visible && !m_initialised) {
        m_initialised = true;
        if (OnInitDialog())
            m_editInput->setFocus(Qt::OtherFocusReason);
        else
            setFocus(Qt::OtherFocusReason); // the window itself: no control has the focus
    }
    QDialog::setVisible(visible);
}

bool CTartivoDlg::UpdateData(bool bSaveAndValidate) {
    DoDataExchange(bSaveAndValidate);
    return true;
}

void CTartivoDlg::DoDataExchange(bool bSaveAndValidate) {
    const auto exchangeText = [bSaveAndValidate](QLineEdit* control, QString& member) {
        if (bSaveAndValidate)
            member = control->text();
        else
            control->setText(member);
    };
    exchangeText(m_editInputCaption, m_strInputCaption);
    exchangeText(m_editListCaption, m_strListCaption);
    if (bSaveAndValidate)
        m_strInput = plainTextWithLineFeeds(m_editInput->document()->toRawText());
    else
        m_editInput->setPlainText(m_strInput);
}

bool CTartivoDlg::OnInitDialog() {
    UpdateData(false);

    if (QMenu* pSysMenu = GetSystemMenu()) {
        const QString strAboutMenu = CTartivoApp::LoadString(IDS_ABOUT_MENU);
        if (!strAboutMenu.isEmpty()) {
            pSysMenu->addSeparator();
            pSysMenu->addAction(strAboutMenu)->setData(IDM_ABOUT);
        }
    }

    setWindowIcon(m_hIcon);

    setWindowTitle(QStringLiteral("KORVAN-اردو چھانٹی ایپلی کیشن"));

    m_strInputCaption = QStringLiteral("چھانٹی کے لیے الفاظ داخل کریں");
    m_strListCaption = QStringLiteral("چھانٹی کیے گئے الفاظ");

    m_btnSort->setText(QStringLiteral("چھانٹیں   >>"));

    UpdateData(false);

    // A program started from a desktop menu runs in the home folder, so a table in the working
    // directory comes first and the program's own table after it.
    const std::string tablePath =
        tartivo::findCollationTable(QFile::encodeName(m_programDir).toStdString());
    if (m_table.load(tablePath))
        return true;

    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(),
                    QStringLiteral("ERROR: %1 file is missing")
                        .arg(QLatin1String(tartivo::collationTableFileName)),
                    QMessageBox::Ok, this);
    box.exec();
    return false;
}

void CTartivoDlg::OnSysCommand(int nID) {
    switch (nID & 0xFFF0) {
    case IDM_ABOUT: {
        CAboutDlg dlgAbout;
        dlgAbout.exec();
        break;
    }
    case SC_MINIMIZE:
        showMinimized();
        break;
    case SC_CLOSE:
        close();
        break;
    default:
        break;
    }
}

void CTartivoDlg::OnBnClickedSort() {
    m_sortedWords->clear();
    UpdateData(true);
    if (m_strInput.isEmpty())
        return;
    tartivo::KeyOptions options = m_table.keyOptions();
    options.numeric = m_actNumeric->isChecked();
    m_table.setKeyOptions(options);
    std::vector<std::u16string> words = tartivo::sortWordList(toU16String(m_strInput), m_table);
    // Identical words are equal in the sorted order, so repeats stand side by side.
    if (m_actDropRepeats->isChecked())
        words.erase(std::unique(words.begin(), words.end()), words.end());
    m_sortedWords->setWords(std::move(words));
}

bool CTartivoDlg::OpenWordFile(const QString& path) {
    return m_loader->load(path, m_editInput->font(), m_editInput->document()->defaultTextOption());
}

void CTartivoDlg::OnWordFileLoaded(QTextDocument* document, const QString& text) {
    // The control gets the file's text as the data exchange would give it, without building
    // its document a second time.
    m_strInput = text;
    m_editInput->replaceDocument(document);
}

bool CTartivoDlg::SaveWordFile(const QString& path) {
    const QString problem = writeWordFile(path, m_sortedWords->words());
    if (problem.isEmpty())
        return true;
    showFileProblem(problem);
    return false;
}

void CTartivoDlg::OnFileOpen() {
    const QString path = GetOpenFileName();
    if (!path.isEmpty())
        OpenWordFile(path);
}

void CTartivoDlg::OnFileSave() {
    const QString path = GetSaveFileName();
    if (!path.isEmpty())
        SaveWordFile(path);
}

QString CTartivoDlg::GetOpenFileName() {
    return QFileDialog::getOpenFileName(this, QStringLiteral("فائل کھولیں"), QString(),
                                        wordFileFilter);
}

QString CTartivoDlg::GetSaveFileName() {
    return QFileDialog::getSaveFileName(this, QStringLiteral("فہرست محفوظ کریں"), QString(),
                                        wordFileFilter);
}

void CTartivoDlg::showFileProblem(const QString& message) {
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), message,
                    QMessageBox::Ok, this);
    box.exec();
}

void CTartivoDlg::OnOK() {
    UpdateData(true);
    accept();
}

void CTartivoDlg::contextMenuEvent(QContextMenuEvent* event) {
    if (QAction* chosen = m_sysMenu->exec(event->globalPos()))
        OnSysCommand(chosen->data().toInt());
}

void CTartivoDlg::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                       modifiers == Qt::NoModifier;
    if (!enter) {
        QDialog::keyPressEvent(event);
        return;
    }
    // Enter presses the focused push button, and everywhere else it is the dialog's OK.
    if (focusWidget() == m_btnSort)
        m_btnSort->click();
    else
        OnOK();
}
