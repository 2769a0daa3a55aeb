#pragma once
// The window of RecebimentoChequesDevolvidos: the document, the grid of the customer's returned
// cheques and the receiving panel. F4 receives (or confirms while the panel shows); ESC closes the
// panel, else the window (-1).
#include <QDialog>

#include <cstdint>
#include <memory>

class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QTableWidget;
class RecebimentoChequesDevolvidos;
struct ServicosRecebimentoDevolvidos;

class TfrmVendas_Pgto_ChequesDevolvidos final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmVendas_Pgto_ChequesDevolvidos";

    explicit TfrmVendas_Pgto_ChequesDevolvidos(int32_t turno, QWidget* parent = nullptr);
    TfrmVendas_Pgto_ChequesDevolvidos(int32_t turno, const ServicosRecebimentoDevolvidos& servicos,
                                      QWidget* parent = nullptr);
    ~TfrmVendas_Pgto_ChequesDevolvidos() override;

    RecebimentoChequesDevolvidos& logica() { return *logica_; }
    QLineEdit* campo(const char* nome) const;
    QTableWidget* lista() const { return bLista_; }
    QFrame* painel() const { return pnReceber_; }
    void F4();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void monte();
    void mostre();
    std::unique_ptr<RecebimentoChequesDevolvidos> logica_;
    QTableWidget* bLista_ = nullptr;
    QFrame* pnReceber_ = nullptr;
    QLabel *rotulo_ = nullptr, *nome_ = nullptr, *rodape_ = nullptr, *titulo_ = nullptr;
    QLabel *operadorNome_ = nullptr, *formaDescricao_ = nullptr, *valor_ = nullptr;
};
