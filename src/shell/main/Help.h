#pragma once
// THelp: the program's help. The help is a folder of topic pages (one
// "<topic>.htm" each) named after the help file, beside the program or in
// the data folders; a topic opens in the desktop's browser. Without the
// folder, help requests do nothing.

#include <QString>

class TCustomHelp {
public:
    virtual ~TCustomHelp() = default;

    // The help folder in use; empty when there is none.
    QString ChmFile() const { return m_Folder; }
    // Takes the file-name part of name without its extension (so
    // "/other/ZEN60_32.hlp" means "ZEN60_32") and looks for that help folder
    // beside the program, then in the data folders. A missing folder changes
    // nothing: the previous one stays in use.
    void SetChmFile(const QString& name);

    // Opens the topic: its name with the extension replaced by ".htm" (added
    // when it has none). 0 when there is no help folder or no such topic;
    // 1 when the page was handed to the desktop.
    int HelpTopic(const QString& topic) const;

    // The page file a topic names inside folder.
    static QString TopicFile(const QString& folder, const QString& topic);

private:
    QString m_Folder;
};

class THelp : public TCustomHelp {};
