#pragma once
// The employee settlement: what each chosen attendant sold in a window of dates and hours, read
// from the server database's coupons, as one section per employee listing every item (detailed)
// or one line per employee (summary); each as a PDF in the temporary folder and as a text report
// for the receipt or fiscal printer.
#include "common/valor.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// Dates as day numbers, hours as minutes after midnight.
struct PeriodoAcerto {
    int32_t dataInicial = 0, horaInicial = 0, dataFinal = 0, horaFinal = 0;
};

// The condition on the coupon's date and hour: one line inside one day, else one line per day
// joined by " or ". `tabela` is the name or alias of the coupon table.
QStringList ClausulaPeriodoAcerto(const PeriodoAcerto& p, const QString& tabela);

struct FuncionarioAcerto {
    int32_t codigo = 0;
    QString nome, cpf;  // cpf: digits only, empty without an access profile
};
// The non-deleted employees of FUNCIONARIOS.DAT with the CPF of their access profile.
QList<FuncionarioAcerto> LeiaFuncionariosCadastrados();

// One coupon item of the detailed variant.
struct ItemAcerto {
    int32_t coo = 0, dataVenda = 0, horaVenda = 0, dataAbastecimento = 0, horaAbastecimento = 0;
    int tipo = 0;
    int32_t produto = 0;
    QString codigoBarras, descricao;
    Valor preco, quantidade, total;
    QStringList autorizacoes;  // the coupon's card authorisations taken by this seller
};
struct AcertoAnalitico {
    FuncionarioAcerto funcionario;
    QList<ItemAcerto> itens;
};

// One employee of the summary variant.
struct AcertoSintetico {
    FuncionarioAcerto funcionario;
    int32_t dataPrimeiroCupom = 0, horaPrimeiroCupom = 0, dataUltimoCupom = 0, horaUltimoCupom = 0;
    int32_t dataPrimeiroAbastecimento = 0, horaPrimeiroAbastecimento = 0;
    int32_t dataUltimoAbastecimento = 0, horaUltimoAbastecimento = 0;
    int abastecimentos = 0;
    Valor litros, total;
};
// A coupon item as the summary folds it.
struct VendaSintetica {
    int32_t vendedor = 0, dataCupom = 0, horaCupom = 0, dataAbastecimento = 0, horaAbastecimento = 0;
    int tipo = 0;
    Valor quantidade, total;
};
// Folds one item into its seller's line, adding the line on his first item.
void AcumuleVendaSintetica(QList<AcertoSintetico>& acertos, const VendaSintetica& venda,
                           const QList<FuncionarioAcerto>& funcionarios);
// By name, ascending.
void OrdeneAcertosSinteticos(QList<AcertoSintetico>& acertos);

// The data steps on the server database; false when the query cannot be run.
bool ReturnVendasAnaliticas(const QList<int32_t>& codigos, const PeriodoAcerto& p,
                            const QList<FuncionarioAcerto>& funcionarios, QList<AcertoAnalitico>& resultado);
bool ReturnVendasSinteticas(const QList<int32_t>& codigos, const PeriodoAcerto& p,
                            const QList<FuncionarioAcerto>& funcionarios, QList<AcertoSintetico>& resultado);

// The text reports in `largura` columns; empty when there is nothing to list.
QStringList MonteAcertoAnaliticoTexto(const PeriodoAcerto& p, const QList<AcertoAnalitico>& dados, int largura);
QStringList MonteAcertoSinteticoTexto(const PeriodoAcerto& p, const QList<AcertoSintetico>& dados, int largura);
// The width of the text reports: the receipt printer's in an electronic-document mode, else the
// fiscal printer's.
int LarguraTextoAcerto();

// The PDFs, written into the temporary folder; the number of lines drawn (0: nothing drawn).
int DesenheAcertoAnaliticoPDF(const QString& arquivo, const PeriodoAcerto& p, const QList<AcertoAnalitico>& dados);
int DesenheAcertoSinteticoPDF(const QString& arquivo, const PeriodoAcerto& p, const QList<AcertoSintetico>& dados);
QString ArquivoAcertoAnaliticoPDF();
QString ArquivoAcertoSinteticoPDF();

// The variants as the screen runs them: data, PDF opened in the viewer, text in the preview;
// false (with the message shown) when no sale was found.
bool GereAcertoAnalitico(const QList<int32_t>& codigos, const PeriodoAcerto& p, const QList<FuncionarioAcerto>& funcionarios);
bool GereAcertoSintetico(const QList<int32_t>& codigos, const PeriodoAcerto& p, const QList<FuncionarioAcerto>& funcionarios);
