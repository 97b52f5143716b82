// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SetupOrder.h"

#include <QAbstractItemModel>
#include <QFont>

// The entries of the record list Outline1: the headings "0" ... "9", "A" ... "Z" and, when a
// setup needs it, the final heading for names that begin with any other character; under each
// heading its setups in the order, each shown as LastName + ", " + FirstName. Only the rows the
// view asks for are read from the database (SetupOrder).
class RecordListModel : public QAbstractItemModel {
    Q_OBJECT

public:
    static constexpr int IdRole = Qt::UserRole;

    explicit RecordListModel(QObject *parent = nullptr);

    // Shows the setups of order, which the model keeps.
    void setOrder(SetupOrder order, const QFont &headingFont);
    const SetupOrder &order() const { return m_order; }

    // The entry of the setup at a position of the order; its position, -1 for a heading.
    QModelIndex entryAt(int position) const;
    int positionOf(const QModelIndex &entry) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    struct Heading {
        QString text;
        QList<SetupOrder::Run> runs;
        int count = 0;
    };

    SetupOrder m_order;
    QList<Heading> m_headings;
    QFont m_headingFont;
};
