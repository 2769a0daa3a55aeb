#include "payment/abastecimento_antigo.h"

#include "common/calendario.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/dialogs/frmsenha_func.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/automacao/hora_automacao.h"
#include "payment/pagamento.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/senhas_funcionarios.h"
#include "registry/formas/formas_pagamento.h"

namespace {

const QString TituloAbastecimentoAntigo = QStringLiteral("ATENÇÃO - LEIA ATENTAMENTE!");

// The lines every log entry of the notices ends with.
void registreVendaAbastecimentoAntigo(const VendaAbastecimentoAntigo& v) {
    EstadoMain& e = frmMain();
    e.CaixaLog(v.caixa, QStringLiteral("Cupom fiscal Nº: ") + v.numeroCupom);
    e.CaixaLog(v.caixa, QStringLiteral("Valor R$: ") + ValorToTexto(v.total));
    if (!v.cliente.trimmed().isEmpty()) e.CaixaLog(v.caixa, (QStringLiteral("Cliente: ") + v.cliente.trimmed()).left(54));
    e.CaixaLog(v.caixa, QStringLiteral(" "));
}

void registreNoticiaAbastecimentoAntigo(const VendaAbastecimentoAntigo& v, const QString& cabecalho,
                                        const QString& mensagem) {
    frmMain().CaixaLog(v.caixa, cabecalho);
    frmMain().CaixaLog(v.caixa, QString(mensagem).remove('\r').remove('\n'));
    registreVendaAbastecimentoAntigo(v);
}

}  // namespace

ConfigAbastecimentoAntigo& configAbastecimentoAntigo() {
    static ConfigAbastecimentoAntigo c;
    return c;
}

VendaAbastecimentoAntigo VendaAbastecimentoAntigoDe(const ContextoPagamento& c, Valor total,
                                                    const std::array<int32_t, 4>& formas) {
    VendaAbastecimentoAntigo v;
    if (c.buffer)
        for (const RegCupomProduto& item : c.buffer->itens())
            if (!item.leia<"CANCELADO">()) v.itens << item;
    v.agora = HoraServidorAutomacao();
    v.caixa = c.tela ? c.tela->caixa() : 0;
    v.numeroCupom = c.tela ? c.tela->CupomNumero() : QString::number(c.numeroCupom);
    v.total = total;
    if (c.cliente.identificado) v.cliente = c.cliente.nome;
    v.formas = formas;
    return v;
}

bool TemAbastecimentoAntigo(const QVector<RegCupomProduto>& itens, const QDateTime& agora, int limite) {
    const QString data = agora.date().toString(QStringLiteral("dd/MM/yyyy"));
    const QString hora = agora.time().toString(QStringLiteral("HH:mm"));
    for (const RegCupomProduto& item : itens) {
        if (item.chave() == -1) break;
        if (item.leia<"BICO_COD">() <= 0 || item.leia<"AUTOMACAO_DATA">() <= 0) continue;
        const int minutos = ReturnMinutosEntreDatas(DiaSerialToData(item.leia<"AUTOMACAO_DATA">()),
                                                    MinutosToHora(item.leia<"AUTOMACAO_HORA">()), data, hora);
        if (minutos > limite) return true;
    }
    return false;
}

QString MensagemValeClienteAbastecimentoAntigo(int limite) {
    return QStringLiteral("O registro do pagamento através da modalidade VALE-CLIENTE (VENDA A PRAZO) só é permitida "
                          "para abastecimentos finalizados nos últimos ") +
           QString::number(limite) +
           QStringLiteral(" minutos. \r\rEsta restrição foi definida pelo gerente administrativo no software gerencial.\r\r"
                          "Caso necessite realmente registrar esta venda com esta forma de pagamento, contate-o "
                          "solicitando a senha de liberação.");
}

QString MensagemDinheiroAbastecimentoAntigo(int limite, const QString& formaDinheiro) {
    return QStringLiteral("O recebimento de abastecimentos finalizados a mais de ") + QString::number(limite) +
           QStringLiteral(" minutos, \rdeve ser realizado com a forma de pagamento \"") + formaDinheiro +
           QStringLiteral("\". \r\r\rEsta restrição foi definida no software gerencial.\rEm caso de dúvidas, "
                          "informe-se com a administração!");
}

bool LiberacaoValeCliente::CodigoExit(const QString& codigo) {
    indice_ = -1;
    nome_.clear();
    bool ok = false;
    const int32_t numero = codigo.trimmed().toInt(&ok);
    if (!ok || numero == 0) return false;
    const int32_t indice = ReturnIndexFuncionario_ByCodigo(numero);
    if (indice < 0) return false;
    RegFuncionario f;
    if (!ReturnFuncionario_ByIndex(f, indice)) {
        MostreMensagem(QStringLiteral("Erro ao Ler Informações do Funcionário Digitado!"));
        return false;
    }
    indice_ = indice;
    nome_ = f.leia<"NOME">().trimmed();
    return true;
}

bool LiberacaoValeCliente::Avancar(const QString& senhaAcesso, const QString& senhaLiberacao) {
    if (indice_ < 0) {
        MostreErro(QStringLiteral("Identifique-se através de seu código!"));
        return false;
    }
    if (senhaAcesso.isEmpty() || !ConfiraSenhaFuncionario(indice_, senhaAcesso)) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Senha de acesso incorreta!"));
        return false;
    }
    if (senhaLiberacao.trimmed().isEmpty()) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Informe a senha de autorização!"));
        return false;
    }
    if (UpperCaseAcentuado(senhaLiberacao.trimmed()) !=
        UpperCaseAcentuado(configAbastecimentoAntigo().SenhaDesbloqueioValeCliente.trimmed())) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Senha de autorização incorreta!"));
        return false;
    }
    registre();
    return true;
}

void LiberacaoValeCliente::definaFuncionario(int32_t indice) {
    RegFuncionario f;
    indice_ = ReturnFuncionario_ByIndex(f, indice) ? indice : -1;
    nome_ = indice_ >= 0 ? f.leia<"NOME">().trimmed() : QString();
}

void LiberacaoValeCliente::registre() {
    EstadoMain& e = frmMain();
    e.CaixaLog(venda_.caixa, QStringLiteral("*** ACESSO AUTORIZADO - VENDA A PRAZO (VALE-CLIENTE) DE ABASTECIMENTO ANTIGO ***"));
    e.CaixaLog(venda_.caixa, QStringLiteral("Responsável pela liberação: ") + nome_);
    e.CaixaLog(venda_.caixa, QStringLiteral("Data/Hora liberação: ") + ReturnDataAtual() + ' ' + ReturnHoraAtual());
    registreVendaAbastecimentoAntigo(venda_);
}

bool ValeClienteAbastecimentoAntigo(const VendaAbastecimentoAntigo& venda,
                                    const std::function<bool(LiberacaoValeCliente&, const QString&)>& liberar) {
    const ConfigAbastecimentoAntigo& c = configAbastecimentoAntigo();
    if (!c.valeClienteAtivo() || !TemAbastecimentoAntigo(venda.itens, venda.agora, c.TempoBloqueioValeCliente))
        return true;
    const QString mensagem = MensagemValeClienteAbastecimentoAntigo(c.TempoBloqueioValeCliente);
    registreNoticiaAbastecimentoAntigo(
        venda, QStringLiteral("*** MENSAGEM APRESENTADA AO OPERADOR - VENDA A PRAZO (VALE-CLIENTE) DE ABASTECIMENTO ANTIGO ***"),
        mensagem);
    LiberacaoValeCliente liberacao(venda);
    const QString texto = QStringLiteral("\r") + UpperCaseAcentuado(mensagem);
    if (liberar) return liberar(liberacao, texto);
    // Without a form of its own: the notice, the responsible employee's login and the release
    // password, each in the shared dialogs.
    if (TfrmMyTimerDialog::MostreDialogo(TituloAbastecimentoAntigo, texto, bdOk | bdCancelar, mrCancel, 0, 0, 0) != mrOk)
        return false;
    const int indice = TfrmSenha_Func::PecaLogin(QStringLiteral("Liberação da venda a prazo"));
    if (indice < 0) return false;
    liberacao.definaFuncionario(indice);
    if (!TfrmSenha_Ask::PecaSenha(QStringLiteral("Senha de liberação"),
                                  UpperCaseAcentuado(configAbastecimentoAntigo().SenhaDesbloqueioValeCliente.trimmed())))
        return false;
    liberacao.registre();
    return true;
}

bool ObrigarPagamentoComDinheiroAbastecimentoAntigo(const VendaAbastecimentoAntigo& venda) {
    const ConfigAbastecimentoAntigo& c = configAbastecimentoAntigo();
    if (!c.dinheiroAtivo()) return true;
    QString dinheiro;
    const int32_t formaDinheiro = ReturnFormaDinheiro(dinheiro);
    bool outraForma = false;
    for (const int32_t f : venda.formas)
        if (f > 0 && f != formaDinheiro) outraForma = true;
    if (!outraForma || !TemAbastecimentoAntigo(venda.itens, venda.agora, c.TempoObrigarPgtoDinheiro)) return true;
    const QString mensagem = MensagemDinheiroAbastecimentoAntigo(c.TempoObrigarPgtoDinheiro, dinheiro.trimmed());
    registreNoticiaAbastecimentoAntigo(
        venda, QStringLiteral("*** MENSAGEM APRESENTADA AO OPERADOR - VENDA DE ABASTECIMENTO ANTIGO RESTRITA A PGTO COM DINHEIRO ***"),
        mensagem);
    TfrmMyTimerDialog::MostreDialogo(TituloAbastecimentoAntigo, QStringLiteral("\r") + UpperCaseAcentuado(mensagem), bdOk,
                                     mrOk, 0, 0, 0);
    return false;
}
