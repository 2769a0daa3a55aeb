#pragma once
// The sales screen's side panels as Qt views: the product picture with the buy-also panel, the
// help and status panel, the network light with the lost-network screen, and the price-update
// notice. Their rules live in paineis_item.h, ajuda_comandos.h and relogio_vendas.h.
#include "sales/ajuda_comandos.h"
#include "sales/paineis_item.h"
#include "sales/relogio_vendas.h"

#include <QFrame>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class TelaVendas;

class TfrmVendas_CompreTambem final : public QFrame {
public:
    static constexpr const char* NomeForma = "TfrmVendas_CompreTambem";
    explicit TfrmVendas_CompreTambem(QWidget* pai);
    // The slots emptied: no pictures, texts and hints cleared.
    void limpe();
    void exiba(const SugestoesCompra& sugestoes);
    // A click on a filled slot: its barcode.
    std::function<void(const QString& codigoBarras)> aoEscolher;
    QLabel* descricao(int slot) const { return descricao_[slot]; }
    QLabel* valor(int slot) const { return valor_[slot]; }
    QLabel* img(int slot) const { return img_[slot]; }
    // A click on the slot's description, price or picture.
    void clique(int slot);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QLabel* descricao_[2] = {};
    QLabel* valor_[2] = {};
    QLabel* img_[2] = {};
};

class TfrmVendas_HELPComandos final : public QFrame {
public:
    static constexpr const char* NomeForma = "TfrmVendas_HELPComandos";
    TfrmVendas_HELPComandos(bool preVenda, QWidget* pai);
    // Lights and figures set as the panel is shown; page 0.
    void FormShow(const AjudaComandos::Sondas& sondas);
    void selecionePagina(int pagina);
    int pagina() const;
    AjudaComandos& logica() { return logica_; }
    QLabel* luz(int numero) const;  // 1 to 9
    // The tank-gauge mark clicked.
    void ClickMedidor();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    AjudaComandos logica_;
    QWidget* paginas_[6] = {};
    int pagina_ = 0;
    QLabel* luzes_[9] = {};
    QLabel *gt_ = nullptr, *dtMovim_ = nullptr, *nRed_ = nullptr;
};

class FrmPendentesPOS;

// The screen's picture, network watch and price notice, placed by TfrmVendas_Main in its bars.
class PaineisTelaVendas final : public QObject {
public:
    PaineisTelaVendas(QWidget& tela, TelaVendas& logica);
    ~PaineisTelaVendas() override;

    QFrame* pnFoto() const { return pnFoto_; }
    QLabel* fotoProduto() const { return foto_; }
    TfrmVendas_CompreTambem* compreTambem() const { return compreTambem_; }
    QLabel* lRede() const { return lRede_; }
    QFrame* avisoPrecos() const { return avisoPrecos_; }
    QWidget* pnSemConexaoRede() const { return semConexao_; }
    FrmPendentesPOS* pendentesPOS() const { return pendentesPOS_; }
    RelogioVendas& relogio() { return relogio_; }
    FotoProduto& logicaFoto() { return logicaFoto_; }

    // The picture and suggestions of a product; nullptr: the default picture.
    void ExibaProduto(const RegProduto* produto);
    // One tick of the clock timer; the interval it asks for next.
    int PDV_TimerRelogioTimer();
    // The network screen is up: the sales screen takes no key.
    bool semConexao() const;
    void atualize();
    void PanelAtualizacaoProdPendenteClick();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget& tela_;
    TelaVendas& logica_;
    FotoProduto logicaFoto_;
    RelogioVendas relogio_;
    QString pastaImagens_;
    QFrame* pnFoto_ = nullptr;
    QLabel* foto_ = nullptr;
    TfrmVendas_CompreTambem* compreTambem_ = nullptr;
    QLabel* lRede_ = nullptr;
    QFrame* avisoPrecos_ = nullptr;
    QWidget* semConexao_ = nullptr;
    QLabel* semConexaoLocal_ = nullptr;
    QLineEdit* semConexaoFoco_ = nullptr;
    FrmPendentesPOS* pendentesPOS_ = nullptr;
};

// The help panel's view of this till: its connections and the fiscal printer's figures.
AjudaComandos::Sondas SondasAjudaTelaVendas();
