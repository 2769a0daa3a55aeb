#pragma once
// The day's books read back by readers of this test's own, from the files and tables as the
// outside world sees them (the record files byte by byte, the printer's paper line by line, the
// legal files by their columns and fields), and the model of the day they are held against.
#include "common/valor.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace livros {

// --- The model: what was typed, worked out with the rules of the till and the printer ---

enum class Fim { Vendido, CanceladoAberto, CanceladoForcado, CanceladoDepois };

struct ItemModelo {
    int tipo = 0;             // 0 shop product, 1 fuel
    QString descricao;
    Valor quantidade, preco;  // as sold
    Valor bruto;              // quantity × price as the printer charges it (the fueling's amount)
    Valor desconto;           // the item's share of the closing's discount
    Valor aliquota;           // the rate of its tax code (0 under substitution)
    bool substituicao = false;
    bool cancelado = false;
    int32_t abastecimento = 0;   // the fueling's key in the automation
    QString bico;                // and its nozzle
    Valor volumeBomba;           // the volume the pump gave
    Valor encerranteBomba;       // the pump's totalizer after it
    Valor liquido() const { return bruto - desconto; }
};

struct PagamentoModelo {
    int32_t forma = 0;  // the payment form's record key
    QString descricaoFiscal;
    Valor valor;
};

struct CupomModelo {
    int32_t coo = 0;
    QList<ItemModelo> itens;
    QList<PagamentoModelo> pagamentos;
    Fim fim = Fim::Vendido;
    bool comCheque = false;
    Valor total() const;       // what the customer pays: the items left, net
    Valor bruto() const;       // the gross value of every item sold on the printer
    Valor descontos() const;   // the closing's discount given
    Valor pago() const;
    Valor troco() const { return pago() - total(); }
    bool cancelado() const { return fim != Fim::Vendido; }
};

// The closing's discount spread as the till spreads it: in proportion to the items' totals,
// each share cut to the cent, the cents left one by one to the items in order.
QList<Valor> RateieDesconto(const QList<Valor>& totais, Valor desconto);

// Half up to the decimals given (2 or 3), the way a cash register rounds a positive amount.
Valor Arredonde(Valor v, int casas);

// The quantity a fueling is sold with: the pump's volume when its price times it is the pump's
// amount to the cent, else the smallest thousandth whose amount reaches the pump's amount.
Valor QuantidadePeloTotal(Valor volume, Valor total, Valor preco);

// --- Record files, by their bytes ---

struct CabecalhoArquivo {
    int32_t chave = 0, caixa = 0, coo = 0, ccf = 0, idCopia = 0;
    bool cancelado = false;
    QString data, dataMovimento, numeroReducao;
    Valor total, descAcres;
    int32_t formas[4] = {-1, -1, -1, -1};
    Valor valores[4];
    QString datasDeposito[4];
};

struct ItemArquivo {
    int32_t cupom = 0, bico = 0, produto = 0, abastecimento = 0;
    int numero = 0, tipo = 0;
    bool cancelado = false, substituicao = false;
    Valor quantidade, aliquota, preco, total, descAcres, quantidadeAutomacao;
    QString descricao;
};

// CUPOM.DAT and CUPOM_PRODUTOS.DAT read whole; false when a file cannot be read or is not made
// of whole records.
bool LeiaCabecalhos(const QString& arquivo, QList<CabecalhoArquivo>& saida, QString& erro);
bool LeiaItens(const QString& arquivo, QList<ItemArquivo>& saida, QString& erro);

// The Z register: each record and its totalizer lines.
struct ReducaoArquivo {
    int32_t chave = 0, dia = 0, primeiroCOO = 0, ultimoCOO = 0, reducoes = 0, reinicios = 0, cooReducao = 0;
    bool excluido = false;
    QString serie;
    Valor vendaBruta, vendaLiquida, gtInicial, gtFinal;
    QMap<QString, Valor> totalizadores;  // CANC, DESC, ACRE, ISS, F, I, N or the rate "18,00"
};
bool LeiaReducoes(const QString& arquivo, const QString& aliquotas, QList<ReducaoArquivo>& saida, QString& erro);

// The nozzles' current totalizers in BICOS.DAT by their automation address.
bool LeiaEncerrantesBicos(const QString& arquivo, QMap<QString, Valor>& saida, QString& erro);

// --- The printer's paper ---

struct CupomImpresso {
    int32_t coo = 0;
    QStringList itens;     // the item lines as printed
    Valor total, troco;
    QMap<QString, Valor> pagamentos;  // by the form's printed name
    bool fechado = false;  // the closing's serial line was printed
};
struct ReducaoImpressa {
    bool achada = false;
    Valor vendaBruta, cancelamentos, descontos, acrescimos, grandeTotal, sangrias, suprimentos;
    QMap<QString, Valor> totalizadores;  // "01 T 18,00%", "SUBSTITUICAO TRIBUTARIA", ...
    QMap<QString, Valor> formas;
};
struct Jornal {
    QMap<int32_t, CupomImpresso> cupons;        // by COO
    QMap<int32_t, Valor> cancelados;            // the COO cancelled and the value printed
    ReducaoImpressa reducao;                    // the last Z printed
};
// The journal's printed lines ("IMP ...") from the byte offset given on.
Jornal LeiaJornal(const QByteArray& bytes);

// --- Legal files ---

struct Registro60M {
    QString data, serie;
    int32_t primeiroCOO = 0, ultimoCOO = 0, reducoes = 0, reinicios = 0;
    Valor vendaBruta, grandeTotal;
};
struct Sintegra {
    QList<Registro60M> r60M;
    QMap<QString, Valor> r60A;  // by situation ("1800", "F", "CANC", "DESC", ...), one day and printer
    QMap<QString, Valor> r60I;  // the items' values by situation
};
Sintegra LeiaSintegra(const QStringList& linhas);

struct RegistroC405 {
    QString data;
    int32_t reinicios = 0, reducoes = 0, cooFinal = 0;
    Valor grandeTotal, vendaBruta;
    QMap<QString, Valor> c420;  // by totalizer code
};
QList<RegistroC405> LeiaEFD(const QStringList& linhas);

// --- The shift export ---

struct ItemExportado {
    Valor quantidade, preco, total, descAcres;
    bool cancelado = false;
};
struct DocumentoExportado {
    int32_t coo = 0;
    bool cancelado = false;
    Valor total, desconto;
    QList<Valor> valores;  // the payment lines' amounts
    QList<ItemExportado> itens;
};
struct Exportacao {
    QList<DocumentoExportado> documentos;
    int cheques = 0;
};
Exportacao LeiaExportacao(const QStringList& linhas);

// --- The electronic document ---

struct ItemNFCeLido {
    Valor quantidade, preco, valor, desconto;  // qCom, vUnCom, vProd, vDesc
};
struct DocumentoNFCeLido {
    QList<ItemNFCeLido> itens;
    Valor vProd, vDesc, vNF, vPag, vTroco;  // the totals, the payments' sum and the change
};
// An NF-e/NFC-e read by its elements' local names.
DocumentoNFCeLido LeiaNFCe(const QByteArray& xml);

// --- Cash entries ---

struct LancamentoCaixa {
    int32_t caixa = 0, tipo = 0, codigoTipo = 0;
    Valor valor;
    bool saida = false;
    int32_t formas[4] = {-1, -1, -1, -1};
    Valor valores[4];
};
// CAIXAS_LANCAMENTOS.DAT read whole.
bool LeiaLancamentos(const QString& arquivo, QList<LancamentoCaixa>& saida, QString& erro);

// --- The cash report's lines ---

struct RelatorioLido {
    bool vendas = false;           // the analytical sales section was found
    Valor totalVendas, imposto;    // its totals
    int cupons = 0;                // the coupons it counts
    QMap<QString, Valor> formas;   // the forms received, by their names
    Valor sangrias;
};
RelatorioLido LeiaRelatorio(const QStringList& linhas);

// --- Texts ---

// An amount printed with thousands dots and a decimal comma; false when it is not one.
bool LeiaDinheiro(const QString& texto, Valor& valor);
// A decimal number ("-12,5", "12.3400"), up to four decimals kept, by the separator given.
Valor LeiaDecimal(const QString& texto, QChar separador, bool* ok = nullptr);

}  // namespace livros
