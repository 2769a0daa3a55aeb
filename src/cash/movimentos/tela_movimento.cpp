#include "cash/movimentos/tela_movimento.h"

#include "cash/caixas.h"
#include "cash/impressora_caixa.h"
#include "cash/clientes_caixa.h"
#include "cash/config_caixa.h"
#include "cash/fechamento/partes_fechamento.h"
#include "cash/lancamentos.h"
#include "cash/movimentos/despesas.h"
#include "cash/movimentos/receitas_vales.h"
#include "cash/movimentos/sangrias.h"
#include "cash/operador_turno.h"
#include "cash/servicos_caixa.h"
#include "cash/turnos.h"
#include "common/calendario.h"
#include "common/campos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/impressoras_relatorio.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/records/layouts_formas_pagamento.h"
#include "registry/escolhas.h"
#include "registry/formas/formas_pagamento.h"

namespace {

// Receipts go to the fiscal printer's management report (the non-fiscal printer when there is
// one); copies one per print.
void imprimaMovimento(const QStringList& linhas, int vias, bool mostrarErro) {
    ImpressoraFiscalRelatorios* impressora = impressoraFiscalRelatorios();
    if (!impressora || linhas.isEmpty()) return;
    for (int i = 0; i < vias; ++i) {
        frmMain().MostrarStatus(Utf8("Imprimindo comprovante, aguarde..."));
        const int r = impressora->ImprimaRelatorioGerencial(linhas, frmMain().PortaECF);
        frmMain().MostrarStatus({});
        if (r != 0) {
            if (mostrarErro) impressora->MostraErro(r);
            return;
        }
    }
}

int larguraComprovante() { return frmMain().ColunasECF > 0 ? frmMain().ColunasECF : 40; }

}  // namespace

QString TelaMovimentoCaixa::Titulo() const {
    switch (tipo_) {
        case TipoMovimento::Sangria: return QStringLiteral("   Sangria");
        case TipoMovimento::Suprimento: return QStringLiteral("   Suprimento");
        case TipoMovimento::Despesa: return QStringLiteral("   Registro de despesas");
        case TipoMovimento::Receita: return QStringLiteral("   Registro de receitas");
        case TipoMovimento::Vale: return Utf8("   Emissão de Vale");
    }
    return {};
}

QString TelaMovimentoCaixa::RotuloValor() const {
    switch (tipo_) {
        case TipoMovimento::Sangria: return QStringLiteral("Valor da Sangria R$");
        case TipoMovimento::Suprimento: return QStringLiteral("Valor do Suprimento R$");
        case TipoMovimento::Despesa: return QStringLiteral("Valor da despesa R$");
        case TipoMovimento::Receita: return QStringLiteral("Valor da receita R$");
        case TipoMovimento::Vale: return QStringLiteral("Valor do Vale R$");
    }
    return {};
}

int16_t TelaMovimentoCaixa::opcaoAcesso() const {
    switch (tipo_) {
        case TipoMovimento::Sangria: return 9;
        case TipoMovimento::Suprimento: return 8;
        case TipoMovimento::Despesa: return 10;
        case TipoMovimento::Receita: return 38;
        // Cash leaving the drawer to a person: the withdrawal's right.
        case TipoMovimento::Vale: return 9;
    }
    return 0;
}

void TelaMovimentoCaixa::foque(Campo c) {
    if (aoFocar) aoFocar(c);
    if (aoMudar) aoMudar();
}

void TelaMovimentoCaixa::atualizeSaldo() {
    ValorEmMaos_.clear();
    ValorOutrasFormas_.clear();
    if (tipo_ == TipoMovimento::Receita || (!configCaixa().ExibirValorEmMaos && tipo_ != TipoMovimento::Vale)) return;
    // The money the drawer should hold; what came in cards and other forms is shown apart.
    Valor dinheiro, outras;
    if (DinheiroTurno(turno_, dinheiro, outras) != 0) dinheiro = outras = Valor();
    ValorEmMaos_ = ValorToTextoMascara(dinheiro);
    if (!outras.zero()) ValorOutrasFormas_ = ValorToTextoMascara(outras);
}

bool TelaMovimentoCaixa::Prepare(int32_t turno) {
    frmMain().MostrarStatus(Utf8("Obtendo informações do caixa, aguarde..."));
    FuncionarioCaixa responsavel;
    QString descricao;
    if (!LeiaCaixaDoTurno(turno, descricao, responsavel)) return false;
    // A movement a killed till left half-stored is finished before a new one is typed.
    RecupereMovimentoPendente();
    turno_ = turnoAberto_ = turno;
    pagina_ = Pagina::Cadastro;
    if (tipo_ == TipoMovimento::Sangria) {
        const OpcoesSangria opcoes = LeiaOpcoesSangria();
        extemporaneoPermitido_ = opcoes.Ativas && opcoes.PermitirExtemporaneo;
    }
    Caixa_ = descricao;
    Func_ = responsavel.Nome;
    tentativas_ = 0;
    resultado_ = 0;
    depositos_.clear();
    atualizeSaldo();
    if (tipo_ == TipoMovimento::Sangria && !carregueDepositosCofre()) {
        resultado_ = 2;
        return false;
    }
    return true;
}

// With the safe integrated the withdrawal is what the safe reports, in cash: no typed value,
// no other form.
bool TelaMovimentoCaixa::carregueDepositosCofre() {
    const OpcoesSangria opcoes = LeiaOpcoesSangria();
    if (!opcoes.Ativas || !opcoes.CofreHabilitado) return true;
    cofre_ = LeiaOpcoesCofre();
    QString descricao;
    if (ReturnFormaDinheiro(descricao) > 0) {
        FormaPG_ = descricao;
        formaCodigoPemu_ = ReturnFormaDinheiroAlt();
    }
    frmMain().MostrarStatus(Utf8("Comunicando com o cofre \"") + cofre_.codigo +
                            Utf8("\" para obtenção das sangrias efetivadas, aguarde..."));
    QStringList depositos;
    const ImportacaoCofre r = ImporteDepositosCofre(cofre_, depositos);
    frmMain().MostrarStatus({});
    if (r != ImportacaoCofre::Depositos) return false;
    depositos_ = depositos;
    Valor total;
    for (const QString& d : depositos_) total += ValorDepositoCofre(d);
    Valor__ = ValorToTextoMilhar(2, total);
    return true;
}

void TelaMovimentoCaixa::definaCodigo(const QString& texto) {
    CodVendedor_ = texto.toUpper().left(12);
    VendedorNome_.clear();
}

void TelaMovimentoCaixa::limpeFuncionario() {
    CodVendedor_.clear();
    VendedorNome_.clear();
    codigoPemu_ = indice_ = 0;
    foque(Campo::CodVendedor);
}

// The employee typed or chosen: readable, not the calibration employee, and allowed the
// movement by his profile (asked without a word to the log: the log line comes at F4).
bool TelaMovimentoCaixa::funcionarioAceito(int32_t indice) {
    FuncionarioCaixa f;
    if (!cadastrosCaixa().funcionarioPorIndice(indice, f)) {
        MostreMensagem(Utf8("Erro ao Ler Informações do Funcionário Digitado!"));
        limpeFuncionario();
        return false;
    }
    if (configCaixa().CodigoAferidor > 0 && f.Codigo == configCaixa().CodigoAferidor) {
        MostreMensagem(Utf8("ATENÇÃO\r\rAcesso NÃO autorizado para usuário definido como aferidor."));
        limpeFuncionario();
        return false;
    }
    if (!cadastrosCaixa().acessoPermitido(opcaoAcesso(), indice)) {
        MostreMensagem(Utf8("ATENÇÃO\r\rAcesso NÃO autorizado a esta opção!"));
        limpeFuncionario();
        return false;
    }
    CodVendedor_ = IntToStrZeros(3, f.Codigo);
    VendedorNome_ = f.Nome;
    codigoPemu_ = f.CodigoPemu;
    indice_ = f.Index;
    if (aoMudar) aoMudar();
    return true;
}

void TelaMovimentoCaixa::CodVendedorExit() {
    VendedorNome_.clear();
    codigoPemu_ = indice_ = 0;
    int32_t codigo = TextoToInteiro(CodVendedor_.trimmed());
    int32_t indice = codigo > 0 ? cadastrosCaixa().indicePorCodigo(codigo) : 0;
    while (indice <= 0) {
        CodVendedor_.clear();
        const int32_t escolhido = cadastrosCaixa().escolhaFuncionario(QString());
        FuncionarioCaixa f;
        if (escolhido <= 0 || !cadastrosCaixa().funcionarioPorIndice(escolhido, f)) {
            foque(Campo::CodVendedor);
            return;
        }
        codigo = f.Codigo;
        indice = cadastrosCaixa().indicePorCodigo(codigo);
    }
    if (funcionarioAceito(indice)) foque(Campo::Senha);
}

void TelaMovimentoCaixa::SenhaExit() {
    if (indice_ <= 0 || Senha_.trimmed().isEmpty()) return;
    if (cadastrosCaixa().confiraSenha(indice_, Senha_.trimmed())) return;
    if (++tentativas_ < 3) {
        MostreMensagem(Utf8("Senha de acesso inválida!"));
        foque(Campo::Senha);
        return;
    }
    EmitaBipe();
    MostreDialogoMensagem(QString(), Utf8("ACESSO NEGADO!\r\rNúmero máximo de tentativas atingido!"), mtWarning, 0,
                          mrOk, mbOK);
    resultado_ = 2;
    if (aoMudar) aoMudar();
}

void TelaMovimentoCaixa::definaFormaPG(const QString& texto) {
    FormaPG_ = texto.toUpper();
    formaCodigoPemu_ = formaIndice_ = 0;
    formaFiscal_.clear();
}

void TelaMovimentoCaixa::FormaPGExit() {
    if (formaCodigoPemu_ != 0 || FormaPG_.trimmed().isEmpty()) return;
    RegFormaPagamento forma;
    const QString texto = FormaPG_.trimmed();
    if (SoDigitos(texto)) {
        if (!ReturnFormaPagamento_ByCodigo(TextoToInteiro(texto), forma)) {
            if (tipo_ == TipoMovimento::Receita) {
                MostreMensagem(Utf8("Nenhuma Forma de Pagamento Com Este Código Foi Encontrada!"));
                foque(Campo::FormaPG);
                return;
            }
            MostreMensagem(Utf8("Nenhuma forma de pagamento com este código foi encontrada!"));
            Valor__.clear();
            foque(Campo::FormaPG);
            return;
        }
    } else {
        const int32_t indice = EscolhaFormaPagamento(texto, false, false, 0);
        if (indice <= 0) {
            FormaPG_.clear();
            foque(Campo::FormaPG);
            return;
        }
        if (!ReturnFormaPagamento_ByIndex(indice, forma)) {
            MostreMensagem(Utf8("Erro ao ler informações da forma de pagamento selecionada!"));
            foque(Campo::FormaPG);
            return;
        }
    }
    if (forma.leia<"CODIGOPEMU">() >= 1000) {
        MostreMensagem(tipo_ == TipoMovimento::Receita ? Utf8("Nenhuma Forma de Pagamento Com Este Código Foi Encontrada!")
                       : tipo_ == TipoMovimento::Sangria
                           ? Utf8("Sangrias não podem ser realizadas com esta forma de pagamento!")
                           : Utf8("Suprimentos não podem ser realizados com esta forma de pagamento!"));
        foque(Campo::FormaPG);
        return;
    }
    if (tipo_ == TipoMovimento::Sangria && LeiaOpcoesSangria().Ativas && forma.leia<"TIPO">() != 1) {
        MostreMensagem(Utf8("Apenas formas de pagamento do tipo \"DINHEIRO\" podem ser relacionadas na sangria!"));
        foque(Campo::FormaPG);
        return;
    }
    FormaPG_ = forma.leia<"DESCRICAO">();
    formaCodigoPemu_ = forma.leia<"CODIGOPEMU">();
    formaIndice_ = forma.leia<"INDEXFIELD">();
    formaFiscal_ = forma.leia<"DESCRICAOFISCAL">();
    // A receipt's value comes before its form; its document after.
    foque(tipo_ == TipoMovimento::Receita ? Campo::Documento : Campo::Valor);
}

void TelaMovimentoCaixa::definaTipo(const QString& texto) {
    Tipo_ = texto.toUpper();
    despesa_ = 0;
}

void TelaMovimentoCaixa::TipoExit() {
    if (despesa_ > 0) return;
    const bool receita = tipo_ == TipoMovimento::Receita;
    const int32_t codigo = receita ? EscolhaReceita(Tipo_.trimmed()) : EscolhaDespesa(Tipo_.trimmed());
    if (codigo <= 0) {
        despesa_ = 0;
        return;
    }
    RegDespesa d;
    if (receita ? !ReturnReceita_ByIndex(codigo, d) : !ReturnDespesa_ByIndex(codigo, d)) {
        MostreMensagem(receita ? Utf8("Receita selecionada não foi encontrada!")
                               : Utf8("Despesa selecionada não foi encontrada!"));
        despesa_ = 0;
        foque(Campo::Tipo);
        return;
    }
    Tipo_ = d.leia<"DESCRICAO">();
    despesa_ = codigo;
    foque(Campo::Observacao);
}

void TelaMovimentoCaixa::definaCliente(const QString& texto) {
    Cliente_ = texto.toUpper();
    cliente_ = ClienteCaixa();
}

void TelaMovimentoCaixa::limpeCliente() {
    cliente_ = ClienteCaixa();
    foque(Campo::Cliente);
}

void TelaMovimentoCaixa::ClienteExit() {
    if (cliente_.Index > 0) return;
    const ServicosCaixa& s = servicosCaixa();
    const QString texto = Cliente_.trimmed();
    int32_t indice = 0;
    if (!texto.isEmpty() && SoDigitos(texto)) {
        frmMain().MostrarStatus(Utf8("Procurando Cliente, Aguarde..."));
        indice = IndiceClienteCaixaPorCodigo(TextoToValor(texto));
        frmMain().MostrarStatus({});
    }
    if (indice <= 0) indice = s.EscolhaCliente ? s.EscolhaCliente(texto) : 0;
    if (indice <= 0) {
        limpeCliente();
        return;
    }
    ClienteCaixa c;
    if (!LeiaClienteCaixa(indice, c)) {
        MostreMensagem(Utf8("Não Foi Possível Ler Informações Sobre Este Cliente!"));
        limpeCliente();
        return;
    }
    if (c.Situacao == 1) {
        MostreDialogoMensagem(QString(),
                              Utf8("Situação atual do(a) cliente/funcionário(a) não permite a emissão de vales!"),
                              mtInformation, 0, mrOk, mbOK);
        limpeCliente();
        return;
    }
    cliente_ = c;
    Cliente_ = c.Nome;
    foque(Campo::Valor);
}

void TelaMovimentoCaixa::definaValor(const QString& texto) {
    if (valorFixo()) return;
    QString t;
    for (QChar c : texto)
        if (c.isDigit() || c == '.' || c == ',') t += c;
    Valor__ = t.left(12);
}

Valor TelaMovimentoCaixa::valor() const {
    QString t = Valor__.trimmed();
    if (t.contains(',')) t.remove('.');
    return TextoToValor(t);
}

void TelaMovimentoCaixa::ValorExit() {
    if (!Valor__.trimmed().isEmpty()) Valor__ = ValorToTextoMilhar(2, valor());
    if (aoMudar) aoMudar();
}

bool TelaMovimentoCaixa::confirme(Valor v) {
    EmitaBipe();
    const QString texto = ValorToTextoMilhar(2, v);
    switch (tipo_) {
        case TipoMovimento::Sangria:
            if (v >= Valor::deInteiro(1000))
                return TfrmMyTimerDialog::MostreDialogo(Utf8("ATENÇÃO"),
                                                        Utf8("Confirma o registro da sangria no valor de R$ ") + texto + '?',
                                                        bdSim | bdNao, mrYes, 5, 0, 0) == mrYes;
            return MostreDialogoMensagem(QString(), Utf8("ATENÇÃO: Confirma sangria de R$ ") + Valor__.trimmed() + '?',
                                         mtConfirmation, 0, mrNo, mbYes | mbNo) == mrYes;
        case TipoMovimento::Suprimento:
            return MostreDialogoMensagem(QString(), Utf8("ATENÇÃO: Confirma reforço de R$ ") + Valor__.trimmed() + '?',
                                         mtCustom, 0, mrNo, mbYes | mbNo) == mrYes;
        case TipoMovimento::Despesa:
            return MostreDialogoMensagem(QString(),
                                         Utf8("Confirma o lançamento da despesa \"") + Tipo_ + Utf8("\" no valor de R$ ") +
                                             Valor__.trimmed() + '?',
                                         mtWarning, 0, mrNo, mbYes | mbNo) == mrYes;
        case TipoMovimento::Receita:
            return MostreDialogoMensagem(QString(),
                                         Utf8("Confirma o lançamento da receita \"") + Tipo_ + Utf8("\" no valor de R$ ") +
                                             Valor__.trimmed() + '?',
                                         mtWarning, 0, mrNo, mbYes | mbNo) == mrYes;
        case TipoMovimento::Vale:
            return MostreDialogoMensagem(QString(),
                                         Utf8("Confirma o lançamento do vale para o(a) cliente/funcionário(a) \"") +
                                             cliente_.Nome + Utf8("\" no valor de R$ ") + Valor__.trimmed() + '?',
                                         mtWarning, 0, mrNo, mbYes | mbNo) == mrYes;
    }
    return false;
}

MovimentoCaixa TelaMovimentoCaixa::monte(Valor v, int64_t numero) const {
    MovimentoCaixa m;
    m.tipo = tipo_;
    m.numero = numero;
    RegLancamentoCaixa& l = m.lancamento;
    l.grave<"CODIGO_CAIXA">(turno_);
    const bool entra = tipo_ == TipoMovimento::Suprimento || tipo_ == TipoMovimento::Receita;
    l.grave<"TIPO">(tipo_ == TipoMovimento::Suprimento ? TipoLancamento::Suprimento
                    : tipo_ == TipoMovimento::Receita  ? TipoLancamento::Receita
                                                       : TipoLancamento::Saida);
    l.grave<"CODIGO_TIPO">(-1);
    l.grave<"VALOR">(v);
    l.grave<"DC">(entra ? 0 : 1);
    for (int i = 0; i < 5; ++i) l.grave<"FORMAPG">(-1, i);
    if (tipo_ == TipoMovimento::Despesa || tipo_ == TipoMovimento::Receita || tipo_ == TipoMovimento::Vale)
        l.grave<"OPERADOR">(Valor::deInteiro(codigoPemu_));
    const QDateTime agora = relogio().agora();
    if (tipo_ == TipoMovimento::Receita) {
        l.grave<"FORMAPG">(formaIndice_, 0);
        RegTipoReceita t;
        ReturnReceita_ByIndex(despesa_, t);
        RegReceitaPDV& r = m.receita;
        r.grave<"COD_CAIXA">(turno_);
        r.grave<"DATA">(agora.toString(QStringLiteral("dd/MM/yyyy")));
        r.grave<"HORA">(agora.toString(QStringLiteral("HH:mm")));
        r.grave<"COD_RECEITA">(despesa_);
        r.grave<"CODPEMU_RECEITA">(t.leia<"CODIGOPEMU">());
        r.grave<"DOCUMENTO">(Documento_.trimmed().left(10));
        r.grave<"OBSERVACAO">(Observacao_.trimmed().left(40));
        r.grave<"FORMAPG">(formaIndice_);
        r.grave<"CODPEMU_FORMAPG">(formaCodigoPemu_);
        r.grave<"VALOR">(v);
        r.grave<"CODPEMU_OPERADOR">(codigoPemu_);
        return m;
    }
    if (tipo_ == TipoMovimento::Vale) {
        RegValePDV& r = m.vale;
        r.grave<"COD_CAIXA">(turno_);
        r.grave<"DATA">(agora.toString(QStringLiteral("dd/MM/yyyy")));
        r.grave<"HORA">(agora.toString(QStringLiteral("HH:mm")));
        r.grave<"CLIENTE">(cliente_.Index);
        r.grave<"CLIENTE_CODPEMU">(cliente_.CodigoPemu);
        r.grave<"VALOR">(v);
        return m;
    }
    if (tipo_ == TipoMovimento::Despesa) {
        RegDespesa d;
        ReturnDespesa_ByIndex(despesa_, d);
        RegDespesaPDV& r = m.despesa;
        r.grave<"COD_CAIXA">(turno_);
        r.grave<"DATA">(agora.toString(QStringLiteral("dd/MM/yyyy")));
        r.grave<"HORA">(agora.toString(QStringLiteral("HH:mm")));
        r.grave<"COD_DESPESA">(despesa_);
        r.grave<"CODPEMU_DESPESA">(d.leia<"CODIGOPEMU">());
        r.grave<"OBSERVACAO">(Observacao_.trimmed().left(40));
        r.grave<"VALOR">(v);
        r.grave<"CODPEMU_OPERADOR">(codigoPemu_);
        return m;
    }
    RegSangria& r = m.sangria;
    r.grave<"COD_CAIXA">(turno_);
    r.grave<"TIPO">(tipo_ == TipoMovimento::Suprimento ? TipoSangria::Suprimento : TipoSangria::Sangria);
    r.grave<"DATA">(DataToDiaSerial(agora.toString(QStringLiteral("dd/MM/yyyy"))));
    r.grave<"HORA">(agora.time().hour() * 60 + agora.time().minute());
    r.grave<"NUMERO_PDV">(frmMain().NumeroPDV);
    r.grave<"VALOR">(v);
    r.grave<"CODPEMU_FUNCIONARIO">(codigoPemu_);
    r.grave<"CODPEMU_FORMAPG">(formaCodigoPemu_);
    r.grave<"OBSERVACAO">(Observacao_.trimmed().left(100));
    int32_t coo = 0, gnf = 0;
    if (frmMain().PortaECF > 0 && ContadoresECF(coo, gnf)) {
        r.grave<"NUMERO_COO">(frmMain().ModeloECF == 15 ? coo - 1 : coo);
        r.grave<"NUMERO_GNF">(gnf);
    }
    return m;
}

void TelaMovimentoCaixa::btnOkClick() {
    // A second F4 while the first is storing would make a second movement.
    if (ocupado_ || resultado_ != 0) return;
    const OpcoesSangria opcoes = tipo_ == TipoMovimento::Sangria ? LeiaOpcoesSangria() : OpcoesSangria();
    if (opcoes.Ativas && !BD().FB_ConexaoSERVERAtiva(true)) return;
    ValorExit();
    if (indice_ <= 0 || codigoPemu_ == 0) {
        MostreMensagem(Utf8("Selecione um funcionário para continuar!"));
        foque(Campo::CodVendedor);
        return;
    }
    // A late entry's operator confirmed his back-office password when the shift was chosen.
    if (!extemporaneo() && (Senha_.trimmed().isEmpty() || !cadastrosCaixa().confiraSenha(indice_, Senha_.trimmed()))) {
        MostreMensagem(Utf8("Senha de acesso inválida!"));
        foque(Campo::Senha);
        return;
    }
    // The profile may have changed since the code was typed: the right is checked, and
    // logged, at the moment the money moves.
    if (!cadastrosCaixa().verifiqueAcesso(opcaoAcesso(), indice_)) {
        foque(Campo::CodVendedor);
        return;
    }
    if (tipo_ == TipoMovimento::Sangria && opcoes.Ativas && opcoes.CofreHabilitado && depositos_.isEmpty()) {
        MostreErro(Utf8("ATENÇÃO\r\rO registro de sangrias MANUAIS está DESABILITADO pois o sistema está configurado para "
                        "ler\rautomaticamente os valores depositados no cofre. Em caso de contingência, para o \rlançamento "
                        "MANUAL de sangrias, informe-se com o GERENTE como proceder!"));
        return;
    }
    const Valor v = valor();
    if (tipo_ == TipoMovimento::Despesa || tipo_ == TipoMovimento::Receita) {
        const bool receita = tipo_ == TipoMovimento::Receita;
        if (despesa_ <= 0) {
            MostreMensagem(receita ? Utf8("Selecione uma receita!") : Utf8("Selecione uma despesa!"));
            foque(Campo::Tipo);
            return;
        }
        if (v <= Valor()) {
            MostreMensagem(receita ? Utf8("Valor da receita inválido!") : Utf8("Valor da despesa inválido!"));
            foque(Campo::Valor);
            return;
        }
        if (receita && formaIndice_ == 0) {
            MostreMensagem(Utf8("Forma de pagamento inválida"));
            foque(Campo::FormaPG);
            return;
        }
    } else if (tipo_ == TipoMovimento::Vale) {
        if (cliente_.Index <= 0) {
            MostreMensagem(Utf8("Selecione um cliente/funcionário(a) válido(a)!"));
            foque(Campo::Cliente);
            return;
        }
        if (v <= Valor()) {
            MostreMensagem(Utf8("Valor do vale inválido!"));
            foque(Campo::Valor);
            return;
        }
        // Read now, not as shown: another till may have taken cash since the screen opened.
        Valor saldo, outras;
        if (DinheiroTurno(turno_, saldo, outras) != 0 || saldo < v) {
            MostreErro(Utf8("Impossível registrar um vale superior ao valor em caixa!"));
            foque(Campo::Valor);
            return;
        }
    } else {
        if (formaCodigoPemu_ == 0) {
            MostreMensagem(Utf8("Forma de pagamento inválida"));
            foque(Campo::FormaPG);
            return;
        }
        if (v <= Valor()) {
            MostreMensagem(tipo_ == TipoMovimento::Sangria ? Utf8("Valor da sangria inválido!")
                                                          : Utf8("Valor do reforco inválido!"));
            foque(Campo::Valor);
            return;
        }
        if (opcoes.ValorMaximo > Valor() && v > opcoes.ValorMaximo) {
            MostreMensagem(Utf8("Valor da sangria NÃO pode ser superior a R$ ") + ValorToTextoMilhar(2, opcoes.ValorMaximo) +
                           '!');
            foque(Campo::Valor);
            return;
        }
        if (tipo_ == TipoMovimento::Sangria && opcoes.LimitarAoSaldo) {
            // Read now, not as shown: another till may have taken cash since the screen opened.
            Valor disponivel, outras;
            if (DinheiroTurno(turno_, disponivel, outras) != 0) disponivel = Valor();
            if (v > disponivel) {
                MostreDialogoMensagem(QString(),
                                      Utf8("O valor informado extrapola o limite disponível para sangria no caixa de R$ ") +
                                          ValorToTextoMilhar(2, disponivel) + '.',
                                      mtInformation, 0, mrOk, mbOK);
                foque(Campo::Valor);
                return;
            }
        }
        if (tipo_ == TipoMovimento::Suprimento) {
            RegFormaPagamento forma;
            if (!ReturnFormaPagamento_ByCodigoPemu(formaCodigoPemu_, forma)) {
                MostreMensagem(Utf8("Não foi possível ler informações da forma de pagamento selecionada!"));
                return;
            }
            if (forma.leia<"TIPO">() != 1) {
                MostreErro(Utf8("Somente formas de pagamento do tipo \"DINHEIRO\" podem ser relacionadas como "
                                "suprimento!"));
                return;
            }
        }
    }
    if (!confirme(v)) {
        foque(Campo::Valor);
        return;
    }
    ocupado_ = true;
    if (aoMudar) aoMudar();
    switch (tipo_) {
        case TipoMovimento::Sangria: registreSangria(v); break;
        case TipoMovimento::Suprimento: registreSuprimento(v); break;
        case TipoMovimento::Despesa: registreDespesa(v); break;
        case TipoMovimento::Receita: registreReceita(v); break;
        case TipoMovimento::Vale: registreVale(v); break;
    }
    ocupado_ = false;
    if (aoMudar) aoMudar();
}

void TelaMovimentoCaixa::registreDepositosCofre(Valor v) {
    // Another till may have taken some of these deposits since the safe was asked.
    QStringList livres = depositos_;
    if (!RetireDepositosRegistrados(cofre_.tipo, livres) || livres.size() != depositos_.size()) {
        if (livres.size() != depositos_.size())
            MostreErro(Utf8("ATENÇÃO\r\rDepósitos deste cofre foram registrados em outro terminal. Abra a sangria "
                            "novamente para ler as sangrias pendentes."));
        resultado_ = 2;
        return;
    }
    // Every number before the printer: a deposit that cannot be numbered stops the withdrawal.
    QStringList numerados;
    for (const QString& d : depositos_) {
        const int64_t numero = NovoNumeroSangria();
        if (numero <= 0) return;
        numerados << d + DelimitadorCampos + QString::number(numero) + DelimitadorCampos;
    }
    RegistreSangriaECF(v);
    if (configCaixa().GavetaLigadaECF) AcioneGavetaECF();
    MovimentoCaixa m = monte(v, 0);
    m.tipoCofre = cofre_.tipo;
    m.depositos = numerados;
    const ResultadoMovimento r = GraveMovimentoCaixa(m);
    resultado_ = r.depositoRegistrado ? 2 : 1;
    if (r.depositoRegistrado) {
        MostreErro(Utf8("ATENÇÃO\r\rDepósitos deste cofre já foram registrados em outra sangria. Nada foi gravado; "
                        "GUARDE O COMPROVANTE IMPRESSO e abra a sangria novamente."));
        return;
    }
    if (r.lancamento != 0)
        MostreMensagem(Utf8("Erro em disco ao registrar lançamento da sangria de caixa! GUARDE O COMPROVANTE QUE SERÁ "
                            "EMITIDO COMO DOCUMENTO."));
    if (r.registro != 0) MostreErro(Utf8("Erro ao salvar informações no arquivo W6169033.DAT!"));
    if (!r.tabela)
        MostreErro(Utf8("Erro SQL ao registrar informações extendidas para controle da sangria! Verifique as "
                        "conexões com o banco de dados SERVER e tente novamente!"));
    depositos_.clear();
    if (frmMain().PortaECF > 0) imprimaMovimento(LinhasComprovanteDepositosCofre(m.sangria, larguraComprovante(), numerados), 1, true);
    reexporteExtemporaneo();
}

// A closed shift that took a late withdrawal goes to the back office again. It is marked as owed
// at once: an export that fails, or a till that stops, leaves it to the next start or list.
void TelaMovimentoCaixa::reexporteExtemporaneo() {
    if (!extemporaneo() || !configCaixa().CadastrosSomenteGerencial) return;
    const bool marcada = MarqueExportacaoPendente(turno_);
    for (ReexportacaoTurno& r : reexportacoes_)
        if (r.turno == turno_) {
            r.marcada = r.marcada || marcada;
            return;
        }
    reexportacoes_ << ReexportacaoTurno{turno_, marcada};
}

void TelaMovimentoCaixa::ListeRegistrados() {
    if (!temLista() || pagina_ != Pagina::Cadastro) return;
    Valor total;
    const bool sangria = tipo_ == TipoMovimento::Sangria;
    const ListaSangrias r =
        ListeSangriasCaixa(turno_, sangria ? TipoSangria::Sangria : TipoSangria::Suprimento, registrados_, total);
    if (r == ListaSangrias::SemRegistros) {
        MostreMensagem(sangria ? Utf8("Este caixa não possui sangria.") : Utf8("Este caixa não possui suprimentos."));
        return;
    }
    if (r == ListaSangrias::Ilegivel) {
        MostreErro(Utf8("Erro ao ler informações no arquivo W6169033.DAT!"));
        return;
    }
    totalRegistrados_ = ValorToTextoMilhar(2, total);
    pagina_ = Pagina::Lista;
    if (aoMudar) aoMudar();
}

void TelaMovimentoCaixa::VolteCadastro() {
    if (pagina_ == Pagina::Cadastro) return;
    pagina_ = Pagina::Cadastro;
    if (aoMudar) aoMudar();
    foque(extemporaneo() ? Campo::FormaPG : Campo::CodVendedor);
}

namespace {

constexpr qint64 LimiteExtemporaneoSegundos = 7200;

}  // namespace

void TelaMovimentoCaixa::ListeCaixasExtemporaneos() {
    if (!extemporaneoPermitido_ || pagina_ != Pagina::Cadastro) return;
    caixasExtemporaneos_.clear();
    const QDateTime agora = relogio().agora();
    const int32_t hoje = DataToDiaSerial(agora.toString(QStringLiteral("dd/MM/yyyy")));
    QList<RegCaixaTotal> turnos;
    frmMain().MostrarStatus(Utf8("Retornando listagem de caixas, aguarde..."));
    if (!ListeTurnosFechadosDesde(hoje - 10, turnos))
        frmMain().BDLog(Utf8("Erro SQL ao ler informações na tabela de caixas! Avise ao responsável! ") +
                            Utf8("SELECT * FROM CAIXAS_TOTAL WHERE (DATA_FECHAMENTO>=") + QString::number(hoje - 10) +
                            Utf8(") AND DELETED='F' ORDER BY DATA_FECHAMENTO DESC"),
                        true);
    frmMain().MostrarStatus({});
    for (const RegCaixaTotal& t : turnos) {
        // Counted on the database server's clock, which noted the close: a till's clock set back
        // or forward neither lengthens nor shortens it. An unknown age cannot be shown to be
        // within the limit.
        const qint64 idade = SegundosDesdeFechamento(t.leia<"INDEXFIELD">());
        if (idade < 0 || idade > LimiteExtemporaneoSegundos) continue;
        CaixaExtemporaneo c;
        c.turno = t.leia<"INDEXFIELD">();
        c.operador = t.leia<"CODIGOPEMU_OPERADOR">();
        c.abertura = t.leia<"DATA_ABERTURA">().trimmed() + Utf8(" às ") + t.leia<"HORA_ABERTURA">().trimmed();
        c.fechamento = t.leia<"DATA_FECHAMENTO">().trimmed() + Utf8(" às ") + t.leia<"HORA_FECHAMENTO">().trimmed();
        RegCaixa caixa;
        c.caixa = LeiaRegCaixa(t.leia<"CAIXA">(), caixa)
                      ? caixa.leia<"DESCRICAO">()
                      : Utf8("TURNO CÓD. BD ") + QString::number(t.leia<"CAIXA">()) + Utf8(" NÃO LOCALIZADO");
        FuncionarioCaixa f;
        c.funcionario = cadastrosCaixa().funcionarioPorCodigoPemu(c.operador, f)
                            ? f.Nome
                            : Utf8("FUNCIONÁRIO CÓD. BD") + QString::number(c.operador) + Utf8(" NÃO LOCALIZADO");
        caixasExtemporaneos_ << c;
    }
    if (caixasExtemporaneos_.isEmpty()) {
        MostreDialogoMensagem(QString(),
                              Utf8("Nenhum caixa para lançamento extemporâneo de sangria foi localizado!\rO limite para "
                                   "lançamentos extemporâneos é 2 hora após fechamento."),
                              mtInformation, 0, mrOk, mbOK);
        pagina_ = Pagina::Cadastro;
        if (aoMudar) aoMudar();
        return;
    }
    pagina_ = Pagina::Caixas;
    if (aoMudar) aoMudar();
}

void TelaMovimentoCaixa::SelecioneCaixaExtemporaneo(int linha) {
    if (pagina_ != Pagina::Caixas) return;
    if (linha < 0 || linha >= caixasExtemporaneos_.size() || caixasExtemporaneos_[linha].turno <= 0) {
        MostreMensagem(Utf8("Selecione um caixa válido para lançar a sangria."));
        return;
    }
    const CaixaExtemporaneo c = caixasExtemporaneos_[linha];
    const qint64 idade = SegundosDesdeFechamento(c.turno);
    if (idade < 0 || idade > LimiteExtemporaneoSegundos) {
        MostreMensagem(Utf8("O limite de horário para lançamento de sangria no caixa selecionado foi extrapolado.\r\r"
                            "Selecione outro caixa para o lançamento da sangria."));
        pagina_ = Pagina::Cadastro;
        ListeCaixasExtemporaneos();
        return;
    }
    FuncionarioCaixa f;
    if (!cadastrosCaixa().funcionarioPorCodigoPemu(c.operador, f)) {
        MostreMensagem(Utf8("Erro na busca de informações cadastrais do funcionário cód. BD ") + QString::number(c.operador));
        return;
    }
    if (!cadastrosCaixa().pecaSenhaRetaguarda(f.Index, f.Nome + Utf8(", informe sua senha para prosseguir."))) return;
    turno_ = c.turno;
    Caixa_ = c.caixa;
    Func_ = f.Nome;
    atualizeSaldo();
    CodVendedor_ = IntToStrZeros(3, f.Codigo);
    VendedorNome_ = f.Nome;
    codigoPemu_ = f.CodigoPemu;
    indice_ = f.Index;
    Senha_.clear();
    pagina_ = Pagina::Cadastro;
    if (aoMudar) aoMudar();
    foque(Campo::FormaPG);
}

void TelaMovimentoCaixa::registreSangria(Valor v) {
    if (valorFixo()) return registreDepositosCofre(v);
    const OpcoesSangria opcoes = LeiaOpcoesSangria();
    // The number comes before the printer: a withdrawal that cannot be numbered is not made.
    int64_t numero = 0;
    if (opcoes.Ativas) {
        numero = NovoNumeroSangria();
        if (numero <= 0) return;
    }
    if (!RegistreSangriaECF(v) && !opcoes.Ativas) {
        resultado_ = 2;
        return;
    }
    if (configCaixa().GavetaLigadaECF) AcioneGavetaECF();
    const MovimentoCaixa m = monte(v, numero);
    const ResultadoMovimento r = GraveMovimentoCaixa(m);
    if (r.lancamento != 0)
        MostreMensagem(Utf8("Erro em disco ao registrar lançamento da sangria de caixa! GUARDE O COMPROVANTE QUE SERÁ "
                            "EMITIDO COMO DOCUMENTO."));
    if (r.registro != 0) MostreErro(Utf8("Erro ao salvar informações no arquivo W6169033.DAT!"));
    const EstadoMain& e = frmMain();
    if (opcoes.Ativas) {
        if (!r.tabela) {
            MostreErro(Utf8("Erro SQL ao registrar informações extendidas para controle da sangria! Verifique as "
                            "conexões com o banco de dados SERVER e tente novamente!"));
            resultado_ = 1;
            return;
        }
        if (opcoes.Vias >= 1 && (e.PortaECF > 0 || e.ModoDFe()))
            imprimaMovimento(LinhasComprovanteSangria(m.sangria, larguraComprovante(), numero), opcoes.Vias,
                             !e.ModoDFe());
        reexporteExtemporaneo();
    } else if ((e.PortaECF > 0 && configCaixa().ComprovanteSangriaDetalhado) || e.ModoDFe()) {
        imprimaMovimento(LinhasComprovanteSangria(m.sangria, larguraComprovante(), 0),
                         e.ModoDFe() && configCaixa().ComprovanteSangriaDetalhado ? 2 : 1, !e.ModoDFe());
    }
    const int outra = TfrmMyTimerDialog::MostreDialogo(
        Utf8("ATENÇÃO"), Utf8("Operação de SANGRIA registrada com SUCESSO!\r\rDeseja registrar OUTRA sangria?"),
        bdSim | bdNao, mrNo, 0, 0, 0);
    if (outra != mrYes) {
        resultado_ = 1;
        return;
    }
    atualizeSaldo();
    Valor__.clear();
    foque(Campo::Observacao);
}

void TelaMovimentoCaixa::registreSuprimento(Valor v) {
    // A supply the printer refused is stored nowhere; the screen stays for another try.
    if (!RegistreSuprimentoECF(v)) return;
    if (configCaixa().GavetaLigadaECF) AcioneGavetaECF();
    const MovimentoCaixa m = monte(v, 0);
    const ResultadoMovimento r = GraveMovimentoCaixa(m);
    if (r.lancamento != 0)
        MostreMensagem(Utf8("Erro em Disco ao Registrar Lançamento do Reforco de Caixa! GUARDE O COMPROVANTE QUE SERÁ "
                            "EMITIDO COMO DOCUMENTO."));
    if (r.registro != 0) MostreErro(Utf8("Erro ao salvar informações no arquivo W6169033.DAT!"));
    if (frmMain().ModoDFe()) imprimaMovimento(LinhasComprovanteSuprimento(m.sangria, larguraComprovante()), 2, false);
    resultado_ = 1;
}

void TelaMovimentoCaixa::registreDespesa(Valor v) {
    RegDespesa d;
    if (!ReturnDespesa_ByIndex(despesa_, d)) {
        MostreErro(Utf8("Não foi possível ler as informações da despesa desejada!"));
        return;
    }
    const MovimentoCaixa m = monte(v, 0);
    const ResultadoMovimento r = GraveMovimentoCaixa(m);
    if (r.registro != 0) MostreMensagem(Utf8("Erro ao Salvar Informações da despesa em Disco! GUARDE O COMPROVANTE!"));
    if (r.lancamento != 0)
        MostreMensagem(Utf8("Erro em Disco ao Salvar Lançamento no Caixa! GUARDE O COMPROVANTE COMO DOCUMENTO DA "
                            "TRANSACAO!"));
    if (configCaixa().GavetaLigadaECF) AcioneGavetaECF();
    bool imprima = true;
    if (configCaixa().ImprimirSangriaComoDespesa && !RegistreSangriaECF(v)) {
        MostreMensagem(Utf8("ATENÇÃO\rErro ao imprimir comprovante de sangria no valor de R$") + Valor__.trimmed() +
                       Utf8(" para a despesa selecionada. Faça a impressão do mesmo manualmente, utilizando a opção "
                            "\"F7 - Lançamentos de Caixa\" no menu \"Vendas\"."));
        imprima = false;
    }
    const EstadoMain& e = frmMain();
    if (imprima && (e.ModoDFe() || e.PortaECF > 0))
        imprimaMovimento(LinhasComprovanteDespesa(larguraComprovante(), Caixa_, Func_, VendedorNome_, Tipo_,
                                                  Observacao_, v),
                         1, true);
    resultado_ = 1;
}

void TelaMovimentoCaixa::registreReceita(Valor v) {
    RegTipoReceita t;
    if (!ReturnReceita_ByIndex(despesa_, t)) {
        MostreErro(Utf8("Não foi possível ler as informações da receita selecionada!"));
        return;
    }
    RegCaixaTotal turno;
    const bool aberto = CaixaTotalAberto(turno_, turno);
    const QString abertura = aberto ? turno.leia<"DATA_ABERTURA">() : QString();
    // The payment form's deposit date and, for a cheque, the cheque entry; given up, nothing is
    // stored.
    QString deposito, cheques;
    if (etapaDeposito_ && !etapaDeposito_->determine(formaIndice_, v, abertura, deposito, cheques)) {
        MostreErro(Utf8("Não foi possível ler as informações da receita selecionada!"));
        return;
    }
    // Without a date of its own the money is deposited with the shift's.
    if (deposito.trimmed().isEmpty())
        deposito = aberto ? abertura : relogio().agora().toString(QStringLiteral("dd/MM/yyyy"));
    MovimentoCaixa m = monte(v, 0);
    m.receita.grave<"DATA_DEPOSITO">(deposito.left(10));
    m.lancamento.grave<"DEPOSITO">(deposito.left(10), 0);
    m.cheque = MonteChequeReceita(turno_, formaIndice_, cheques, deposito);
    const ResultadoMovimento r = GraveMovimentoCaixa(m);
    if (r.cheque != 0) MostreMensagem(Utf8("Erro ao salvar informações do cheque! Tecle ENTER para continuar."));
    if (r.registro != 0)
        MostreMensagem(Utf8("Erro ao Salvar Informações da receita em Disco! GUARDE O COMPROVANTE COMO DOCUMENTO DA "
                            "TRANSACAO!"));
    if (r.lancamento != 0)
        MostreMensagem(Utf8("Erro em Disco ao Salvar Lançamento no Caixa! GUARDE O COMPROVANTE COMO DOCUMENTO DA "
                            "TRANSACAO!"));
    // Stored whatever the printer does next: the form closes as registered.
    resultado_ = 1;
    if (configCaixa().GavetaLigadaECF) AcioneGavetaECF();
    const QString texto = Valor__.trimmed();
    const QString mensagemA = Utf8("ATENÇÃO\rErro ao imprimir comprovante de suprimento no valor de R$") + texto +
                              Utf8(" para a receita selecionada. Faça a impressão do mesmo manualmente, utilizando a "
                                   "opção \"F7 - Lançamentos de Caixa\" no menu \"Vendas\".");
    const int naoFiscal = RecebimentoNaoFiscalECF(Tipo_, formaFiscal_, v);
    bool imprima = naoFiscal == 0;
    if (naoFiscal > 0) {
        MostreMensagem(mensagemA);
    } else if (naoFiscal < 0) {
        imprima = RegistreSuprimentoECF(v);
        if (!imprima)
            MostreMensagem(naoFiscal == -1 ? mensagemA
                                           : Utf8("ATENÇÃO\rErro ao imprimir comprovante de suprimento no valor de R$ ") +
                                                 texto + mensagemA.mid(mensagemA.indexOf(Utf8(" para a receita"))));
    }
    const EstadoMain& e = frmMain();
    if (imprima && (e.ModoDFe() || e.PortaECF > 0))
        imprimaMovimento(LinhasComprovanteReceita(larguraComprovante(), Caixa_, Func_, VendedorNome_, Tipo_, Documento_,
                                                  Observacao_, v, FormaPG_),
                         1, true);
}

void TelaMovimentoCaixa::registreVale(Valor v) {
    const MovimentoCaixa m = monte(v, 0);
    const ResultadoMovimento r = GraveMovimentoCaixa(m);
    if (r.registro != 0) MostreMensagem(Utf8("Erro ao Salvar Informações do vale em Disco! GUARDE O COMPROVANTE!"));
    if (r.lancamento != 0)
        MostreMensagem(Utf8("Erro em Disco ao Salvar Lançamento no Caixa! GUARDE O COMPROVANTE COMO DOCUMENTO DA "
                            "TRANSACAO!"));
    resultado_ = 1;
    if (!RegistreSangriaECF(v))
        MostreMensagem(Utf8("ATENÇÃO\rO comprovante do vale no valor de R$ ") + Valor__.trimmed() +
                       Utf8(" NÃO foi impresso. Faça a impressão do mesmo manualmente, utilizando a opção \"F7 - "
                            "Lançamentos de Caixa\" no menu \"Vendas\"."));
}
