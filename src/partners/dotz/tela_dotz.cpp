#include "common/dialogs/frmmytimerdialog.h"
#include "common/dialogs/frmshowmemo_ecf.h"
#include "common/caminhos.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/cancelamento_cupom.h"
#include "partners/dotz/dotz.h"
#include "partners/dotz/frmdotz_main.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/perfil_acesso.h"
#include "registry/escolhas.h"

#include <QDir>

namespace {

int32_t escolhaFuncionarioDotz() {
    QStringList indices, codigosPemu, codigos, nomes;
    ListeFuncionarios(false, indices, codigosPemu, codigos, nomes);
    if (nomes.isEmpty()) return 0;
    QStringList linhas;
    for (qsizetype i = 0; i < nomes.size(); ++i)
        linhas << IntToStrZeros(3, TextoToInteiro(codigos[i])) + QStringLiteral(" - ") + nomes[i].trimmed();
    const int i = EscolhaNaLista(QStringLiteral("Funcionários"), linhas, 0);
    return i < 0 ? 0 : TextoToInteiro(indices[i]);
}

}  // namespace

void TelaDotz::inicie(const RegCupom& cupom, int32_t vendedorTela, int32_t vendedorDocumento) {
    QDir().mkpath(caminho(frmMain().PastaPDV, QStringLiteral("DOTZ")));
    chaveCupom_ = cupom.chave();
    caixa_ = cupom.leia<"COD_CAIXA">();
    total_ = cupom.leia<"TOTAL">();
    mudeTipo(Tipo::CPFCNPJ);
    if (vendedorTela > 0 && SelecioneVendedor(vendedorTela) > 0 && vendedorPemu > 0) vendedorSomenteLeitura = true;
    else SelecioneVendedor(vendedorDocumento);
    foco = vendedorPemu > 0 && CPFCNPJValido(ReturnSoDigitos(vendedorCPF)) ? Campo::Identificacao : Campo::VendedorCodigo;
    dotzApurados = ApureDotz(chaveCupom_, grupos_);
    dica = DicaDotz(grupos_);
    dotzMostrados = dotzApurados;
    const int32_t maximo = opcoesDotz().DotzPontuacaoMaxima;
    if (maximo > 0 && dotzApurados > maximo) {
        dotzMostrados = maximo;
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("ATENÇÃO\r\rO sistema está configurado para permitir lançamento máximo de ") +
                                            QString::number(maximo) + QStringLiteral(" por transação."));
    }
}

void TelaDotz::mudeTipo(Tipo novo) {
    tipo = novo;
    rotuloIdentificacao = novo == Tipo::CPFCNPJ ? QStringLiteral("CPF/CNPJ do(a) cliente") : QStringLiteral("Cartão");
    tamanhoIdentificacao = novo == Tipo::CPFCNPJ ? 14 : 16;
    identificacao.clear();
}

int TelaDotz::SelecioneVendedor(int32_t indiceFuncionario) {
    if (indiceFuncionario <= 0) return 0;
    vendedorNome.clear();
    vendedorCPF.clear();
    vendedorPemu = 0;
    RegFuncionario f;
    if (!ReturnFuncionario_ByIndex(f, indiceFuncionario)) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Erro ao Ler Informações do Funcionário Digitado!"));
        return 1;
    }
    vendedorCodigo = IntToStrZeros(3, f.leia<"CODIGO">());
    vendedorNome = f.leia<"NOME">().trimmed();
    vendedorPemu = f.leia<"CODIGOPEMU">();
    const Valor cpf = ReturnCPFFuncionario(indiceFuncionario);
    if (CPFCNPJInt64Valido(cpf)) vendedorCPF = FormateCPFCNPJInt64(cpf);
    return 1;
}

void TelaDotz::VendedorCodigoExit() {
    vendedorNome.clear();
    vendedorCPF.clear();
    vendedorPemu = 0;
    int32_t indice = vendedorCodigo.trimmed().isEmpty() ? 0 : ReturnIndexFuncionario_ByCodigo(TextoToInteiro(vendedorCodigo));
    while (indice <= 0) {
        indice = escolhaFuncionarioDotz();
        if (indice <= 0) {
            vendedorCodigo.clear();
            return;
        }
    }
    SelecioneVendedor(indice);
}

bool TelaDotz::ValideDadosDotz() {
    if (vendedorPemu == 0) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Selecione o funcionário responsável pela venda!"));
        foco = Campo::VendedorCodigo;
        return false;
    }
    if (!CPFCNPJValido(ReturnSoDigitos(vendedorCPF))) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("O funcionário selecionado não possui o CPF cadastrado.\r"
                                                           "Favor informar um funcionário que possua essa informação!"));
        vendedorSomenteLeitura = false;
        foco = Campo::VendedorCodigo;
        return false;
    }
    const QString digitos = ReturnSoDigitos(identificacao);
    if (tipo == Tipo::CPFCNPJ && !CPFCNPJValido(digitos)) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("CPF/CNPJ inválido."));
        foco = Campo::Identificacao;
        return false;
    }
    if (tipo == Tipo::Cartao && (digitos.size() != 16 || digitos != identificacao)) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Número do cartão inválido."));
        foco = Campo::Identificacao;
        return false;
    }
    return true;
}

void TelaDotz::registre() {
    if (fechado_ || !ValideDadosDotz()) return;
    ocupado = true;
    frmMain().MostrarStatus(QStringLiteral("Registrando pontuação, aguarde..."));
    TransacaoDotz t;
    t.chaveCupom = chaveCupom_;
    t.valor = total_;
    t.dotz = dotzMostrados;
    t.identificacao = ReturnSoDigitos(identificacao);
    t.vendedorCodigo = TextoToInteiro(vendedorCodigo);
    t.vendedorPemu = vendedorPemu;
    t.caixa = caixa_;
    t.grupos = grupos_;
    QStringList comprovante;
    const EstadoMain& m = frmMain();
    const int32_t indice = GraveTransacaoDotz(t, m.ColunasECF, comprovante);
    frmMain().MostrarStatus(QString());
    ocupado = false;
    if (indice <= 0) return;
    GraveMotivoNaoCancelamento(chaveCupom_, 1);
    frmMain().MostrarStatus(QStringLiteral("Imprimindo comprovante de transação, aguarde..."));
    TfrmShowMemo_ECF::MostreRelatorioLista(comprovante, QStringLiteral("DOTz.TXT"), QStringLiteral("TRANSACAO DOTz"), true);
    frmMain().MostrarStatus(QString());
    resultado_ = indice;
    fechado_ = true;
}

void TelaDotz::escape() {
    if (foco == Campo::VendedorCodigo) fechado_ = true;
    else foco = Campo::VendedorCodigo;
}

bool RegistrePontosDotz(const RegCupom& cupom, int32_t vendedorTela) {
    if (cupom.leia<"NUMERO_COO">() <= 0 || !opcoesDotz().DotzAtivo) return false;
    QList<GrupoDotz> grupos;
    if (ApureDotz(cupom.chave(), grupos) <= 0) return false;
    TelaDotz logica;
    logica.inicie(cupom, vendedorTela, cupom.leia<"VENDEDOR_COD">());
    TfrmDotz_Main tela(logica);
    operador().exibaModal(tela, QLatin1String(TfrmDotz_Main::Nome));
    return logica.resultado() > 0;
}
