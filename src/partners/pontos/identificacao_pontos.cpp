#include "partners/pontos/identificacao_pontos.h"

#include "common/dialogs/frmmytimerdialog.h"
#include "common/documentos.h"
#include "common/texto.h"
#include "common/valores.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/perfil_acesso.h"
#include "registry/escolhas.h"

namespace {

int32_t escolhaFuncionarioPontos() {
    return qMax(0, EscolhaFuncionario(QString()));
}

}  // namespace

void IdentificacaoPontos::preselecioneVendedor(int32_t vendedorTela, int32_t vendedorDocumento) {
    mudeTipo(Tipo::CPFCNPJ);
    if (vendedorTela > 0 && SelecioneVendedor(vendedorTela) > 0 && vendedorPemu > 0) vendedorSomenteLeitura = true;
    else SelecioneVendedor(vendedorDocumento);
    foco = vendedorPemu > 0 && CPFCNPJValido(ReturnSoDigitos(vendedorCPF)) ? Campo::Identificacao : Campo::VendedorCodigo;
}

void IdentificacaoPontos::mudeTipo(Tipo novo) {
    tipo = novo;
    rotuloIdentificacao = novo == Tipo::CPFCNPJ ? QStringLiteral("CPF/CNPJ do(a) cliente") : QStringLiteral("Cartão");
    tamanhoIdentificacao = novo == Tipo::CPFCNPJ ? 14 : 16;
    identificacao.clear();
}

int IdentificacaoPontos::SelecioneVendedor(int32_t indiceFuncionario) {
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

void IdentificacaoPontos::VendedorCodigoChange(const QString& texto) {
    vendedorCodigo = texto;
    vendedorCPF.clear();
    vendedorPemu = 0;
    vendedorNome.clear();
    vendedorAlterado_ = true;
}

void IdentificacaoPontos::saiaVendedorCodigo() {
    if (!vendedorAlterado_) return;
    vendedorAlterado_ = false;
    VendedorCodigoExit();
}

void IdentificacaoPontos::Enter() {
    switch (foco) {
    case Campo::Tipo: foco = Campo::Identificacao; break;
    case Campo::Identificacao: foco = Campo::VendedorCodigo; break;
    case Campo::VendedorCodigo:
        saiaVendedorCodigo();
        if (vendedorPemu > 0) foco = Campo::Identificacao;
        break;
    }
}

void IdentificacaoPontos::VendedorCodigoExit() {
    vendedorNome.clear();
    vendedorCPF.clear();
    vendedorPemu = 0;
    int32_t indice = vendedorCodigo.trimmed().isEmpty() ? 0 : ReturnIndexFuncionario_ByCodigo(TextoToInteiro(vendedorCodigo));
    while (indice <= 0) {
        indice = escolhaFuncionarioPontos();
        if (indice <= 0) {
            vendedorCodigo.clear();
            return;
        }
    }
    SelecioneVendedor(indice);
}

bool IdentificacaoPontos::ValideDados() {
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
    if (tipo == Tipo::Cartao && !cartaoValido(digitos)) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Número do cartão inválido."));
        foco = Campo::Identificacao;
        return false;
    }
    return true;
}

void IdentificacaoPontos::escape() {
    if (foco == Campo::VendedorCodigo) fechado_ = true;
    else foco = Campo::VendedorCodigo;
}
