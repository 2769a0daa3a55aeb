#include "partners/cashback/tela_beblue.h"

#include "common/dialogs/frmmytimerdialog.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "partners/cashback/ciclo_beblue.h"
#include "partners/cashback/resgates_beblue.h"
#include "partners/cashback/frmbeblue_main.h"
#include "partners/cashback/opcoes_beblue.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/perfil_acesso.h"
#include "registry/escolhas.h"

namespace {

int32_t escolhaFuncionarioBeBlue() {
    return qMax(0, EscolhaFuncionario(QString()));
}

void informeBeBlue(const char* texto) { TfrmMyTimerDialog::MostreInformacao(QString::fromUtf8(texto)); }

// The window until the rules close the screen: F4 closes it, the checks and the partner run with
// it closed, and it opens again, fields as typed, when they keep the screen up.
void exibaTelaBeBlue(TelaBeBlue& logica) {
    TfrmBeBlue_Main tela(logica);
    while (!logica.fechado() &&
           operador().exibaModal(tela, QLatin1String(TfrmBeBlue_Main::Nome)) == TfrmBeBlue_Main::PedidoRegistro) {
        logica.btnGoClick();
        tela.sincronize();
    }
}

}  // namespace

TelaBeBlue::TelaBeBlue(Modo modo) : modo_(modo) {
    homologacao = AmbienteHomologacaoBeBlue(frmMain().PastaPrograma);
    foco = modo == Modo::Identificacao ? Campo::CodFuncionario : Campo::ResgateCPF;
}

QString TelaBeBlue::TireMascara(const QString& t) { return ReturnSoDigitos(t); }

bool TelaBeBlue::FormShow(int32_t vendedorTela, int32_t vendedorDocumento) {
    if (!CashbackLigado()) {
        fechado_ = true;
        return false;
    }
    if (vendedorTela > 0) {
        PreenchaFuncionarioBeBlue(vendedorTela);
        if (lCodPEMUFuncionario > 0) vendedorSomenteLeitura = true;
    } else {
        PreenchaFuncionarioBeBlue(vendedorDocumento);
    }
    if (modo_ == Modo::Identificacao && lCodPEMUFuncionario > 0 && CPFCNPJValido(ReturnSoDigitos(lCPFFuncionario)))
        foco = Campo::CPFCliente;
    return true;
}

void TelaBeBlue::PreenchaFuncionarioBeBlue(int32_t indice) {
    if (indice <= 0) return;
    RegFuncionario f;
    if (!ReturnFuncionario_ByIndex(f, indice)) return;
    CodFuncionario = IntToStrZeros(3, f.leia<"CODIGO">());
    CodFuncionarioExit();
}

void TelaBeBlue::CodFuncionarioExit() {
    FuncionarioNome.clear();
    lCPFFuncionario.clear();
    lCodPEMUFuncionario = 0;
    int32_t indice = TextoToInteiro(CodFuncionario) > 0 ? ReturnIndexFuncionario_ByCodigo(TextoToInteiro(CodFuncionario)) : 0;
    while (indice <= 0) {
        indice = escolhaFuncionarioBeBlue();
        if (indice <= 0) {
            CodFuncionario.clear();
            return;
        }
    }
    RegFuncionario f;
    if (!ReturnFuncionario_ByIndex(f, indice)) {
        informeBeBlue("Erro ao Ler Informações do Funcionário Digitado!");
        CodFuncionario.clear();
        return;
    }
    CodFuncionario = IntToStrZeros(3, f.leia<"CODIGO">());
    FuncionarioNome = f.leia<"NOME">().trimmed();
    lCodPEMUFuncionario = f.leia<"CODIGOPEMU">();
    const Valor cpf = ReturnCPFFuncionario(indice);
    if (CPFCNPJInt64Valido(cpf)) lCPFFuncionario = FormateCPFCNPJInt64(cpf);
}

bool TelaBeBlue::ValideDadosBeBlue() {
    if (modo_ == Modo::Resgate) {
        if (!CPFCNPJValido(ReturnSoDigitos(edtResgatePontos_CPF))) {
            informeBeBlue("CPF do cliente inválido. Verifique");
            foco = Campo::ResgateCPF;
            return false;
        }
        bool numero = false;
        const qlonglong senha = edtResgatePontos_Senha.trimmed().toLongLong(&numero);
        if (!numero || senha <= 0) {
            informeBeBlue("Senha do cliente inválida. Verifique");
            foco = Campo::ResgateSenha;
            return false;
        }
        return true;
    }
    edtCPF_Cliente = edtCPF_Cliente.trimmed();
    if (lCodPEMUFuncionario <= 0) {
        informeBeBlue("Selecione o funcionário responsável pela venda!");
        foco = Campo::CodFuncionario;
        return false;
    }
    if (!CPFCNPJValido(ReturnSoDigitos(lCPFFuncionario))) {
        informeBeBlue("O funcionário selecionado não possui o CPF cadastrado.\rFavor informar um funcionário que possua essa "
                "informação!");
        vendedorSomenteLeitura = false;
        foco = Campo::CodFuncionario;
        return false;
    }
    if (!CPFCNPJValido(ReturnSoDigitos(edtCPF_Cliente))) {
        informeBeBlue("CPF inválido.");
        foco = Campo::CPFCliente;
        return false;
    }
    return true;
}

void TelaBeBlue::btnGoClick() {
    if (ocupado || fechado_ || !ValideDadosBeBlue()) return;
    ocupado = true;
    try {
        if (modo_ == Modo::Identificacao) {
            cpfVendedor = ReturnSoDigitos(lCPFFuncionario);
            cpfCliente = ReturnSoDigitos(edtCPF_Cliente);
        } else {
            ResgateCashbackBeBlue(cabecalho, lblSequencia_Pgto, lbl_ValorPagamento, formaPg, edtResgatePontos_CPF,
                                  edtResgatePontos_Senha.trimmed());
        }
        ok_ = fechado_ = true;
    } catch (const ErroSistema& e) {
        // The fields stay as typed: F4 again tries once more.
        MostreFalhaBeBlue(e.mensagem());
    }
    ocupado = false;
}

void TelaBeBlue::btnRetornarClick() {
    if (ocupado) return;
    if (modo_ == Modo::Identificacao) cpfVendedor.clear(), cpfCliente.clear();
    fechado_ = true;
    ok_ = false;
}

bool IdentifiqueClienteBeBlue(int32_t vendedorTela, int32_t vendedorDocumento, QString& cpfVendedor, QString& cpfCliente) {
    cpfVendedor.clear();
    cpfCliente.clear();
    if (!CashbackLigado()) return false;
    TelaBeBlue logica(TelaBeBlue::Modo::Identificacao);
    if (!logica.FormShow(vendedorTela, vendedorDocumento)) return false;
    exibaTelaBeBlue(logica);
    if (!logica.ok()) return false;
    cpfVendedor = logica.cpfVendedor;
    cpfCliente = logica.cpfCliente;
    return true;
}

bool PagueComBeBlue(const RegCupom& cabecalho, Valor valor, int32_t sequencia, int32_t formaPg) {
    if (!CashbackLigado()) return false;
    if (!DocumentoEletronicoBeBlue(cabecalho) && cabecalho.leia<"NUMERO_COO">() <= 0) return false;
    TelaBeBlue logica(TelaBeBlue::Modo::Resgate);
    logica.cabecalho = cabecalho;
    logica.lblSequencia_Pgto = sequencia;
    logica.lbl_ValorPagamento = valor;
    logica.formaPg = formaPg;
    if (!logica.FormShow(0, cabecalho.leia<"VENDEDOR_COD">())) return false;
    exibaTelaBeBlue(logica);
    // A line left without its redemption goes only once the partner holds nothing of it.
    if (!logica.ok()) AcerteResgateDescartadoBeBlue(sequencia);
    return logica.ok();
}
