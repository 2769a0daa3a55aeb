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
    bool somenteLeitura = true;
    bool novoCupom = false;
    bool modificado = false;

    void LimpePainelCupom();
    // Fills the panel from the files; false when the header cannot be read.
    bool AbraCupom(int32_t chave, bool somenteLeitura);
    void AtualizeTotais();

    // Item lines: a product by its barcode or nozzle sale number (the lookup rules of the
    // editor), then quantity or total; false after the message.
    bool PreenchaProduto(LinhaItemEditor& linha, const QString& codigo);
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
