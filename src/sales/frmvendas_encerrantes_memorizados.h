#pragma once
// "Encerrantes memorizados": the memorised readings against the system's totalizers, a thin view
// over EncerrantesMemorizados.
#include <QDialog>

#include "sales/encerrantes_memorizados.h"

class QTreeWidget;

class TfrmVendas_Encerrantes_Memorizados final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmVendas_Encerrantes_Memorizados";
    explicit TfrmVendas_Encerrantes_Memorizados(QWidget* pai = nullptr);
    EncerrantesMemorizados& logica() { return logica_; }
    void atualize();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    EncerrantesMemorizados logica_;
    QTreeWidget* lista_ = nullptr;
    class QLabel* info_ = nullptr;
};
