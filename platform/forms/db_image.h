// A data-aware picture field for the BMP or JPEG bytes of a LONGBLOB column.
#pragma once

#include "platform/forms/field_link.h"

#include <QByteArray>
#include <QFrame>
#include <QImage>

class QAction;
class QMenu;

namespace vem::forms {

//! Shows the picture held in a LONGBLOB field (or, unbound, its own bytes). The bytes are kept
//! exactly as they are: a JPEG stays JPEG data, a BMP stays the BMP file image; nothing is
//! encoded again. Its pop-up menu has the two checkable modes "Igazítás középre" (centred,
//! ticked at start) and "Kitöltés" (stretched over the whole field, not ticked); a dialog adds
//! its own items to popupMenu(). Stretched wins over centred; neither shows the picture at its
//! own size from the top left corner.
class DbImage : public QFrame {
    Q_OBJECT
public:
    explicit DbImage(QWidget* parent = nullptr);

    void setDataSource(vem::db::DataSource* source) { m_link.setDataSource(source); }
    vem::db::DataSource* dataSource() const { return m_link.dataSource(); }
    void setFieldName(const QString& name) { m_link.setFieldName(name); }
    const QString& fieldName() const { return m_link.fieldName(); }
    void setReadOnly(bool on) { m_link.setReadOnly(on); }
    bool isReadOnly() const { return m_link.isReadOnly(); }
    FieldLink& link() { return m_link; }

    //! The bytes shown: the field's (fetched now) when bound, else the control's own.
    QByteArray pictureBytes() const;
    //! Bound: puts the table into edit state and writes the bytes into the field (a refusal
    //! changes nothing and answers false; other errors are thrown). Unbound: keeps the bytes.
    //! Empty bytes clear the picture (NULL).
    bool setPictureBytes(const QByteArray& bytes);
    void clearPicture() { setPictureBytes({}); }
    //! The decoded picture; null when there is none or the bytes are no BMP or JPEG picture.
    const QImage& picture() const { return m_image; }

    bool isCentered() const;
    void setCentered(bool on);
    bool isStretched() const;
    void setStretched(bool on);

    QMenu* popupMenu() const { return m_menu; }
    QAction* centerAction() const { return m_center; }
    QAction* stretchAction() const { return m_stretch; }

    //! Where the picture is drawn inside the field.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void showField();
    void showBytes(const QByteArray& bytes);

    FieldLink m_link;
    QByteArray m_ownBytes;
    QImage m_image;
    QMenu* m_menu;
    QAction* m_center;
    QAction* m_stretch;
};

} // namespace vem::forms
