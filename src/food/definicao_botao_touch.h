#pragma once
// The definition of one button of a touch page: its type, what it refers to (a product, a kit, a
// shortcut or a page), the quantity a touch sells, its text and colour. DefinicaoBotaoTouch holds
// the rules without a screen; TfrmTouch_DefinicaoBotao shows it.
#include "common/dialogs/formulario_modal.h"
#include "food/paginas_touch.h"

#include <QKeyCombination>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class DefinicaoBotaoTouch {
public:
    static const QStringList NomesTipos;  // "Produto", "Kit de produtos", "Tecla de atalho", "Página"

    DefinicaoBotaoTouch(int32_t x, int32_t y, const QString& registro, const QString& pagina, const QString& cor);

    QString titulo() const;
    int tipo() const { return tipo_; }
    bool tipoTravado() const { return tipoTravado_; }
    // The type chosen: the fields are emptied, products and kits start at one unit.
    void TipoChange(int tipo);
    QString rotuloProduto() const;
    bool quantidadeHabilitada() const { return tipo_ == BotaoProduto || tipo_ == BotaoKit; }
    bool produtoSomenteLeitura() const { return tipo_ == BotaoAtalho; }

    QString produto() const { return produto_; }
    void digiteProduto(const QString& texto);
    // Leaving the product field: a number is looked up as a barcode, other texts open the list.
    void ProdutoExit();
    // A key pressed in the field of a shortcut button; false when it is not taken.
    bool TecleAtalho(QKeyCombination tecla);
    QString codigo() const { return codigo_; }

    QStringList paginas() const { return paginas_; }
    // Typed page names become upper case without accents.
    void digitePagina(const QString& texto);
    QString pagina() const { return paginaBotao_; }

    QString quantidade() const { return quantidade_; }
    void digiteQuantidade(const QString& texto);
    void QuantidadeExit();
    QString texto() const { return texto_; }
    void digiteTexto(const QString& texto) { texto_ = texto; }
    QString cor() const { return cor_; }
    void escolhaCor(const QString& cor) { cor_ = cor; }
    QString textoPreview() const { return QString(texto_).replace(u'|', u'\n'); }

    // F4: checked, then stored on the page; the dialog stays open on a failure.
    void Grave();
    // F2: the cell's button deleted after a confirmation.
    void Limpe();
    void Cancele();

    bool fechado() const { return fechado_; }
    // The field a refused check or an unknown kit sends the operator back to.
    enum Campo { CampoNenhum, CampoProduto, CampoPagina, CampoTexto };
    Campo campoErro() const { return campoErro_; }

    // 1 saved or cleared, -1 cancelled.
    int resultado() const { return resultado_; }
    // The new cell record; empty after a clear.
    QString registro() const { return registro_; }

private:
    bool ValideCelula();
    void tomeDescricao(const QString& descricao);

    int32_t x_, y_;
    QString paginaTela_;
    int tipo_ = BotaoProduto;
    bool tipoTravado_ = false;
    QString produto_, codigo_, quantidade_, texto_, cor_, paginaBotao_;
    QStringList paginas_;
    bool fechado_ = false;
    Campo campoErro_ = CampoNenhum;
    int resultado_ = 0;
    QString registro_;
};

class TfrmTouch_DefinicaoBotao final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* Nome = "TfrmTouch_DefinicaoBotao";
    explicit TfrmTouch_DefinicaoBotao(DefinicaoBotaoTouch& logica);
    DefinicaoBotaoTouch& logica() { return logica_; }
    void sincronize();

    // Edits the cell (x, y) of the page; true when saved or cleared, the record then the new one.
    // False when cancelled or while another definition is open.
    static bool EditeCelula(int32_t x, int32_t y, QString& registro, const QString& pagina, QString& corUltimoBotao);

    // On a touch-screen till the on-screen keyboard docks under the fields.
    void PosicioneTeclado();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    bool encerrado() const override { return logica_.fechado(); }
    void escape() override;

private:
    void grave();
    void focalizeErro();
    void mostreDica(bool visivel);
    DefinicaoBotaoTouch& logica_;
    QComboBox *tipo_ = nullptr, *paginas_ = nullptr, *cor_ = nullptr;
    QLineEdit *produto_ = nullptr, *quantidade_ = nullptr, *texto_ = nullptr;
    QLabel *rotuloProduto_ = nullptr, *preview_ = nullptr, *dica_ = nullptr;
    QPushButton *gravar_ = nullptr, *cancelar_ = nullptr, *limpar_ = nullptr;
    bool sincronizando_ = false;
};
