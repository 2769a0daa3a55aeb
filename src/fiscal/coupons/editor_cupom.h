#pragma once
// The coupon panel of the stored coupon list: a stored coupon opened read-only or for editing,
// its header boxes, its item lines, its totals and grand-total difference, and its save, new
// coupon and deletion. The rules, driven without a screen.
#include "common/valor.h"
#include "data/records/layouts_cupom.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

struct LinhaItemEditor {
    QString numero;            // "001", or "***" while cancelled
    QString codigoBarras, descricao;
    Valor quantidade, preco, total, descAcres;
    bool cancelado = false;
    int32_t produto = 0;       // product key
    int tipo = 0;              // 1 fuel
    int32_t bico = 0, bicoPemu = 0;
    int unidade = 0;           // unit of measure: 0 unit, 1 litre, 2 kilogram, 3 cubic metre
    int32_t vendedor = 0;      // back-office code of the item's seller, as the sale stored it
    // The stored item the line came from, untouched while the line is: saving keeps its
    // fields (seller, fueling link, automation data) instead of rebuilding it.
    std::optional<RegCupomProduto> armazenado;
    bool alterada = false;
    int32_t verificacaoArmazenada = 0, verificacaoCalculada = 0;
};

class EditorCupom {
public:
    static QString TituloDocumento(const RegCupom& r);
    EditorCupom();

    // The header boxes, as texts.
    QString titulo, cupom, ecf, data, hora, turno, responsavel, cliente, cpfcnpj, ie, placa, km, situacao, tipoDesconto,
        valorDesconto, dataReducao, numeroReducao;
    int32_t indexField = 0, codTurno = -1, codResponsavel = -1, codCliente = -1;
    bool clienteCadastrado = false, denegado = false;
    QVector<LinhaItemEditor> itens;
    Valor gtInicial, gtFinal, diferencaGT;
    Valor vendaLiquida, vendaBruta;
    // The register of the coupon's shift (the database); replaceable for tests without one.
    std::function<QString(int32_t codCaixa)> descricaoTurno;
    // The live shifts opened on a day (the database), and the customer pick list (a form of its
    // own); replaceable for tests.
    struct TurnoDoDia {
        QString descricao;
        int32_t chave = 0;
    };
    std::function<QVector<TurnoDoDia>(int32_t dia)> turnosDoDia;
    std::function<int32_t(const QString& texto)> escolhaCliente;
    QVector<TurnoDoDia> turnosDisponiveis;
    bool turnoEditavel = true;
    int32_t codClientePemu = -1;
    bool somenteLeitura = true;
    bool novoCupom = false;
    bool modificado = false;

    void LimpePainelCupom();

    // The header boxes as they are left.
    void CarregueTurnosDoDia();               // the shifts of the date box's day
    bool EscolhaTurno();                      // the pick list of those shifts
    void SaiaData();                          // empty is today; the shifts follow the date
    bool AltereResponsavel(const QString& texto);  // the employee pick list, or none
    bool AltereCliente(const QString& texto);      // the customer pick list, or none
    bool SaiaCPFCNPJ();                       // false after the message
    // "C" in a date box: the calendar; true when a date was chosen into campo.
    static bool EscolhaDataCalendario(QString& campo);
    // Fills the panel from the files; false when the header cannot be read.
    bool AbraCupom(int32_t chave, bool somenteLeitura);
    void AtualizeTotais();

    // A fuel line, and a product sold by a measure (litre, kilogram, cubic metre), follows its
    // typed total, the quantity coming from it; a product sold by the unit follows its quantity.
    static bool LinhaPeloTotal(const LinhaItemEditor& linha) { return linha.tipo == 1 || linha.unidade != 0; }

    // Item lines: a product by its barcode or nozzle sale number (the lookup rules of the
    // editor), or by the pick list when the text is a description; false after the message.
    bool PreenchaProduto(LinhaItemEditor& linha, const QString& codigo);
    // The product pick list preselected by the text; false when nothing was chosen or usable.
    bool EscolhaProdutoPorDescricao(LinhaItemEditor& linha, const QString& texto);
    // A typed price (three decimals); false after the message when it is not above zero.
    bool AltereprecoLinha(LinhaItemEditor& linha, const QString& texto);
    // "V" and "K" of the item grid: the item's seller and its check values.
    void MostreVendedorItem(int indice) const;
    void MostreVerificacaoItem(int indice) const;
    // Adds the line, or replaces line `indice`; false after the first check's message.
    bool ApliqueLinhaItem(LinhaItemEditor linha, int indice = -1);
    void AltereSituacaoItem(int indice);    // "C" / "N"
    bool ExcluaItem(int indice);            // after the question
    void RenumereItens();

    // F2, F4, F8.
    void Novo();
    bool Salve();
    bool Exclua();
    // Leaving the panel: false when the operator keeps the changes on screen.
    bool PodeFechar();
    QString focoSugerido;

private:
    RegCupom armazenado_;
    bool valideCabecalho();
    RegCupom monteCabecalho(const RegCupom& base) const;
    QVector<RegCupomProduto> monteItens(int32_t chave) const;
};
