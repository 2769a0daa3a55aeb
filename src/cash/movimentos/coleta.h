#pragma once
// The collection of the station's withdrawals by a cash-transport company ("Coleta de valores"):
// the operation password of the back office and the operator's own password, the pending
// withdrawals (SANGRIA_MAIN without COD_RECOLHIMENTO), who takes them, the COLETA_SANGRIA_MAIN
// row and the link of every withdrawal to it in one transaction, and the mandatory report.
#include "common/valor.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

struct EmpresaColeta {
    QString nome;
    int32_t codigo = 0;
};

struct OpcoesColeta {
    bool ativo = false;
    QString senhaOperacao;
    bool fielObrigatorio = false, placaObrigatoria = false, guiaObrigatoria = false;
    QList<EmpresaColeta> empresas;
    QByteArray chaveCorrecao;  // the correction answers' key (correcao_sangria.h); never shown
};
// WC6169048.PEMU; off when the file is missing or empty.
OpcoesColeta LeiaOpcoesColeta();

struct SangriaPendente {
    int64_t numero = 0;
    Valor dataHora;
    int32_t responsavel = 0, forma = 0;
    Valor valor;
    bool conferida = false;  // the "OK" mark
};
// The station's withdrawals no collection took, by number; false when the query failed.
bool LeiaSangriasPendentes(QList<SangriaPendente>& lista);

struct DadosColeta {
    int32_t turno = 0;
    int32_t responsavel = 0;  // back-office code
    QString nomeResponsavel;
    EmpresaColeta empresa;
    QString fiel, placa, guia, observacao;
};
// The collection number; 0 after the message when nothing was stored. A withdrawal that another
// collection took meanwhile makes the whole collection fail: money is never taken twice.
int64_t GraveColeta(const DadosColeta& dados, const QList<int64_t>& numeros, Valor total);
// The collection's report, W characters wide; empty after the message when it cannot be read.
QStringList LinhasRelatorioColeta(int64_t numero, int largura);

struct ColetaRegistrada {
    int64_t numero = 0;
    Valor dataHora, total;
    QString responsavel, empresa;
};
// The last collections of the station, ascending; false when the query failed.
bool LeiaUltimasColetas(QList<ColetaRegistrada>& lista, int quantidade = 18);
// The report on the fiscal printer, or in the preview on a till without one.
void ImprimaRelatorioColeta(int64_t numero, bool visualizar);

class TelaColeta {
public:
    enum class Pagina { Acesso, Lista, Cadastro };

    // Opening: false (after the message) when the collection is off.
    bool Prepare(int32_t turno);

    void definaSenhaOperacao(const QString& t) { SenhaOperacao_ = t.toUpper().left(20); }
    void definaCodigo(const QString& t);
    void CodVendedorExit();
    void definaSenha(const QString& t) { Senha_ = t.toUpper(); }
    // Leaving the password: the third wrong one (on either page) closes the screen.
    void SenhaExit();
    // F4 on the access page.
    void AcessoGo();
    // Insert on the list page: the pending withdrawals; false (after the message) when none.
    bool NovaColeta();
    // Space on a row; Enter after a typed number (a bar-code reader).
    void AltereConferida(int linha);
    bool ConfiraNumero(const QString& digitos);
    void definaEmpresa(int indice) { empresa_ = indice; }
    void definaFiel(const QString& t) { Fiel_ = t.toUpper().left(50); }
    void definaPlaca(const QString& t) { Placa_ = t.toUpper().left(8); }
    void definaGuia(const QString& t) { Guia_ = t.toUpper().left(30); }
    void definaObservacao(const QString& t) { Observacao_ = t.toUpper().left(200); }
    // F4 on the collection page.
    void btnRegistrarClick();
    void btnCancelClick();

    // F10 on the collection page: the value correction of the row's withdrawal, for an operator
    // who gave both passwords and may make withdrawals; false (after the message) otherwise.
    bool AbraCorrecao(int linha);
    bool correcaoAberta() const { return correcao_ >= 0; }
    QString CorrecaoNumero() const;
    QString CorrecaoValorErrado() const;
    QString CorrecaoPedido() const;
    const QString& CorrecaoChaveGeradora() const { return chaveGeradora_; }
    void definaValorCorreto(const QString& t) { ValorCorreto_ = t.trimmed(); }
    void definaSenhaCorrecao(const QString& t) { SenhaCorrecao_ = t; }
    // F4 in the panel: a wrong answer gives a new request code, so no answer serves twice.
    void CorrecaoGo();
    void CanceleCorrecao();

    Pagina pagina() const { return pagina_; }
    const OpcoesColeta& opcoes() const { return opcoes_; }
    const QList<SangriaPendente>& pendentes() const { return pendentes_; }
    const QString& VendedorNome() const { return VendedorNome_; }
    // The two total lines: the marked withdrawals and the rest.
    QString TotalConferidas() const;
    QString TotalNaoConferidas() const;
    int64_t numeroRegistrado() const { return numero_; }
    // 0 open, 1 registered, 2 left, -1 third wrong password.
    int resultado() const { return resultado_; }

    std::function<void()> aoMudar;

private:
    bool acessoValido(bool mensagemOperacao);
    void mude() {
        if (aoMudar) aoMudar();
    }

    OpcoesColeta opcoes_;
    int32_t turno_ = 0;
    Pagina pagina_ = Pagina::Acesso;
    QString SenhaOperacao_, CodVendedor_, VendedorNome_, Senha_, Fiel_, Placa_, Guia_, Observacao_;
    int32_t indice_ = 0, codigoPemu_ = 0;
    int empresa_ = 0;
    int tentativas_ = 0;
    QList<SangriaPendente> pendentes_;
    int64_t numero_ = 0;
    int resultado_ = 0;
    int correcao_ = -1;  // the pending row being corrected; -1 none
    QString pedido_, chaveGeradora_, ValorCorreto_, SenhaCorrecao_;
};
