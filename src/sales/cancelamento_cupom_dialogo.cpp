#include "sales/cancelamento_cupom_dialogo.h"

#include "common/arquivos_opcoes.h"
#include "common/arquivo_texto.h"
#include "coupon/cupons_cancelados.h"
#include "partners/cashback/ciclo_beblue.h"
#include "partners/cashback/opcoes_beblue.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "common/verificacao_constantes.h"
#include "common/erro.h"
#include "coupon/cupom_sql.h"
#include "customers/fichas/fichas_consumo.h"
#include "customers/fichas/mescla_fichas.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "customers/fichas/travas_fichas.h"
#include "customers/forms/frmvendas_fichaconsumo.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/erro_bd.h"
#include "partners/wallet/pedido_itau.h"
#include "printers/impfiscal.h"
#include "printers/impnf.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/senhas_funcionarios.h"
#include "sales/config_vendas.h"
#include "sales/frmvendas_cancelamentocupom.h"
#include "sales/tela_vendas.h"

#include <QRandomGenerator>

namespace {

bool opcaoCancelamentoLigada(const QString& v) { return v.trimmed().startsWith('T', Qt::CaseInsensitive); }

// The first `primeira` characters after the caption, the rest in whole lines.
void linhasLongasCancelamento(QStringList& l, const QString& rotulo, const QString& texto, int largura) {
    l << AlinheTextoEsquerda(rotulo + texto.left(31), largura);
    for (qsizetype i = 31; i < texto.size(); i += largura) l << AlinheTextoEsquerda(texto.mid(i, largura), largura);
}

// This machine's name as its pending entries carry it.
QString maquinaCancelamento() { return UpperCaseSemAcentos(frmMain().NomeMaquina.trimmed()).left(50); }

bool apaguePendenteCancelamento(int32_t cupom) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("DELETE FROM CUPOM_CANCELADO_PEN WHERE INDEXFIELD_CUPOM_MAIN = :K"));
    q->parametro("K", cupom);
    return BD().FB_EXECSQLPROTECTED_Query(*q, *t);
}

// The seller and reason the sale's tab recorded when it was cancelled; false without one (or
// without the tab tables).
bool cancelamentoDaFichaDoCupom(int32_t cupom, int32_t& vendedor, QString& motivo) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select VENDEDOR,\n       MOTIVO_CANCELAMENTO\nfrom DOCAUX_MAIN\n"
                                "where INDEXFIELD_CUPOM = :INDEXFIELD_CUPOM"));
    q->parametro("INDEXFIELD_CUPOM", cupom);
    if (!q->abra() || q->eof()) return false;
    vendedor = q->campo("VENDEDOR").inteiro();
    motivo = q->campo("MOTIVO_CANCELAMENTO").texto().trimmed();
    return true;
}

bool cancelamentoJaRegistrado(int32_t cupom) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("SELECT INDEXFIELD_CUPOM FROM CUPOM_CANCELADO WHERE INDEXFIELD_CUPOM = :K"));
    q->parametro("K", cupom);
    return q->abra() && !q->eof();
}

}  // namespace

OpcoesCancelamento CarregueOpcoesCancelamento() {
    OpcoesCancelamento o;
    // The reasons' file is only taken over here; its readers read the working copy.
    CarregueArquivoOpcoes(QStringLiteral("WC616965_MOT.PEMU"));
    const LeituraOpcoes leitura = CarregueArquivoOpcoes(QStringLiteral("WC616965.PEMU"));
    if (!leitura.lido()) return o;
    const QStringList& linhas = leitura.linhas;
    for (const QString& l : linhas) {
        const auto valor = [&](const char* chave) { return l.mid(int(qstrlen(chave))); };
        if (l.startsWith(QLatin1String("IMPRIMIR_COMPROVANTE_CANCELAMENTO="))) {
            const QString v = valor("IMPRIMIR_COMPROVANTE_CANCELAMENTO=");
            if (!v.trimmed().isEmpty()) o.ImprimirComprovante = opcaoCancelamentoLigada(v);
        } else if (l.startsWith(QLatin1String("SENHA_ESPECIAL_PARA_CANCELAMENTO="))) {
            const QString v = valor("SENHA_ESPECIAL_PARA_CANCELAMENTO=").trimmed();
            if (!v.isEmpty())
                o.SenhaEspecial = DesembaralheTexto(v, ConstantesVerificacao::ChaveCodigoOpcoes).trimmed();
        }
    }
    return o;
}

QStringList CarregueMotivosCancelamento() {
    QStringList motivos;
    const ArquivoOpcoes& formato = *ArquivoOpcoesPorNome(QStringLiteral("WC616965_MOT.PEMU"));
    if (const LeituraOpcoes leitura = LeiaArquivoOpcoes(formato, caminho(frmMain().PastaDados, formato.nomeCopia()));
        leitura.lido()) {
        const QStringList& linhas = leitura.linhas;
        for (const QString& l : linhas) {
            if (!l.startsWith(QLatin1String("MSG_CANCELAMENTO="))) continue;
            const QString m = l.mid(l.indexOf('=') + 1).trimmed();
            if (!m.isEmpty()) motivos << m;
        }
    }
    if (motivos.isEmpty())
        motivos = QStringList{QStringLiteral("CONSUMIDOR DESISTIU DA COMPRA"),
                              QStringLiteral("IDENTIFICAÇÃO INCORRETA DO CONSUMIDOR"),
                              QStringLiteral("IDENTIFICAÇÃO INCORRETA DO VENDEDOR"),
                              QStringLiteral("DESLIGAMENTO INDEVIDO DA MÁQUINA/QUEDA DE ENERGIA"),
                              QStringLiteral("IDENTIFICAÇÃO INCORRETA DA FORMA DE PAGAMENTO"),
                              QStringLiteral("VENDA INCORRETA DE PRODUTOS")};
    motivos.sort();
    return motivos;
}

CancelamentoCupom::CancelamentoCupom(const DocumentoCancelado& documento, int32_t autorizado,
                                     const OpcoesCancelamento& opcoes, const QStringList& motivos, int digitoTecla)
    : documento_(documento), opcoes_(opcoes), motivos_(motivos), tecla_(qBound(0, digitoTecla, 9) + 2) {
    // A comanda can always be left without cancelling it.
    sairVisivel_ = (frmMain().ModoDFe() || documento.comanda) && !documento.carteira;
    // An employee who already authorised the cancellation arrives identified; his password is
    // never read back into the field.
    RegFuncionario f;
    if (autorizado > 0 && ReturnFuncionario_ByCodigoPemu(autorizado, f)) {
        codVendedor_ = QString::number(f.leia<"CODIGO">());
        CodVendedorExit();
        if (funcCod_ == autorizado) autorizado_ = autorizado;
    }
    nomeCliente_ = documento.clienteNome.trimmed().left(100);
    cpfCnpj_ = ReturnSoDigitos(documento.cpfCnpj).left(18);
    nomeFixo_ = !nomeCliente_.isEmpty();
    cpfFixo_ = !cpfCnpj_.isEmpty();
    CpfCnpjExit();
    foco_ = Campo::CodVendedor;
    focoPedido_ = true;
}

QString CancelamentoCupom::textoBtnOk() const {
    return QStringLiteral("Tecle F") + QString::number(tecla_) + QStringLiteral(" para prosseguir...");
}

QString CancelamentoCupom::titulo() const {
    if (documento_.carteira)
        return QStringLiteral("  Comprovante de estorno carrinho   ") + lblNumeroCF() + QStringLiteral("     Valor R$ : ") +
               lblValorCF();
    if (documento_.comanda)
        return QStringLiteral("    Cancelamento da comanda nº ") + documento_.identificacao + QStringLiteral("     Valor R$ : ") +
               documento_.valorTexto;
    if (semDocumento())
        return QStringLiteral("  Cancelamento de venda sem documento fiscal emitido     Valor R$ : ") + lblValorCF();
    return QStringLiteral("  Cancelamento do documento fiscal nº ") + lblNumeroCF() + QStringLiteral("     Valor R$ : ") +
           lblValorCF();
}

QStringList CancelamentoCupom::avisos() const {
    if (documento_.carteira)
        return {QStringLiteral("TODOS os comprovantes de estorno de carrinho devem  ser entregues ao gerente.")};
    if (semDocumento())
        return {QStringLiteral("Nenhum documento fiscal foi emitido para esta venda: não há documento a ser retido."),
                QStringLiteral("TODAS as vias de justificativa de vendas canceladas devem ser entregues ao gerente.")};
    return {QStringLiteral("O documento fiscal cancelado deve ser retido, ou seja, não pode ser entregue ao cliente."),
            QStringLiteral("Junte ao mesmo a via que será impressa em seguida, contendo as informações digitadas acima."),
            QStringLiteral("TODOS os cupons cancelados e suas vias de justificativa devem ser entregues ao gerente.")};
}

QString CancelamentoCupom::lblNumeroCF() const {
    if (documento_.carteira) return QString::number(documento_.carrinho);
    if (documento_.comanda) return documento_.identificacao;
    return documento_.numero > 0 ? QString::number(documento_.numero) : QString();
}

QString CancelamentoCupom::lblValorCF() const {
    if (documento_.comanda) return documento_.valorTexto;
    return documento_.valor.bruto() > 0 ? ValorToTextoMilhar(2, documento_.valor) : QString();
}

void CancelamentoCupom::limpeFuncionario() {
    nomeFuncionario_.clear();
    funcCod_ = funcIndice_ = 0;
}

void CancelamentoCupom::digiteCodVendedor(const QString& texto) {
    QString d;
    for (QChar c : texto)
        if (c.isDigit() && d.size() < 3) d += c;
    codVendedor_ = d;
    limpeFuncionario();
}

bool CancelamentoCupom::identifique(int32_t indice, bool mostrar) {
    RegFuncionario f;
    if (!ReturnFuncionario_ByIndex(f, indice)) {
        if (mostrar) MostreMensagem(QStringLiteral("Código de funcionário NÃO encontrado!"));
        return false;
    }
    const int32_t aferidor = configVendas().CodigoFuncionarioAferidor;
    if (aferidor > 0 && f.leia<"CODIGO">() == aferidor) {
        if (mostrar) MostreInformacao(QStringLiteral("ATENÇÃO\r\rAcesso NÃO autorizado para usuário definido como aferidor."));
        return false;
    }
    frmMain().MostrarStatus(QString());
    funcCod_ = f.leia<"CODIGOPEMU">();
    funcIndice_ = indice;
    nomeFuncionario_ = f.leia<"NOME">().trimmed();
    codVendedor_ = IntToStrZeros(3, f.leia<"CODIGO">());
    return true;
}

void CancelamentoCupom::CodVendedorExit() {
    limpeFuncionario();
    const int32_t codigo = TextoToInteiro(codVendedor_);
    if (codigo <= 0) return;
    const int32_t indice = ReturnIndexFuncionario_ByCodigo(codigo);
    if (indice <= 0) {
        MostreMensagem(QStringLiteral("Código inválido!"));
        falhe(Campo::CodVendedor);
        return;
    }
    if (!identifique(indice, true)) falhe(Campo::CodVendedor);
}

void CancelamentoCupom::escolhaMotivo(int indice) {
    if (indice >= 0 && indice < motivos_.size()) motivo_ = indice;
}

void CancelamentoCupom::digiteNomeCliente(const QString& texto) {
    if (!nomeFixo_) nomeCliente_ = texto.toUpper().left(100);
}

void CancelamentoCupom::digiteCpfCnpj(const QString& texto) {
    if (!cpfFixo_) cpfCnpj_ = ReturnSoDigitos(texto).left(18);
}

void CancelamentoCupom::CpfCnpjExit() {
    if (cpfCnpj_.isEmpty()) return;
    cpfCnpj_ = ReturnSoDigitos(cpfCnpj_);
    lblCpfCnpj_ = QStringLiteral("CPF/CNPJ do cliente :");
    if (CPFCNPJValido(cpfCnpj_)) {
        lblCpfCnpj_ = (cpfCnpj_.size() == 11 ? QStringLiteral("CPF") : QStringLiteral("CNPJ")) +
                      QStringLiteral(" do cliente :");
        cpfCnpj_ = FormateCPFCNPJ(cpfCnpj_);
    } else {
        MostreInformacao(QStringLiteral("CPF/CNPJ inválido!"));
    }
}

bool CancelamentoCupom::ValideDadosCancelamento() {
    if (funcCod_ <= 0) {
        MostreInformacao(QStringLiteral("Informe seu código de identificação!"));
        falhe(Campo::CodVendedor);
        return false;
    }
    // The employee who authorised the cancellation already proved who he is; an automatic
    // cancellation has nobody at the keyboard (his stored password is never read into the field).
    if (!automatico_ && (autorizado_ <= 0 || funcCod_ != autorizado_)) {
        if (senha_.trimmed().isEmpty()) {
            MostreInformacao(QStringLiteral("Informa a senha!"));
            falhe(Campo::Senha);
            return false;
        }
        if (!ConfiraSenhaFuncionario(funcIndice_, senha_.trimmed())) {
            MostreMensagem(QStringLiteral("Senha do(a) funcionário(a) inválida!"));
            falhe(Campo::Senha);
            return false;
        }
    }
    const QString digitos = ReturnSoDigitos(cpfCnpj_);
    if (!digitos.isEmpty() && !CPFCNPJValido(digitos)) {
        MostreErro(QStringLiteral("CPF/CNPJ Inválido!"));
        falhe(Campo::CpfCnpj);
        return false;
    }
    if (TfrmVendas_FichaConsumo::instancia() && opcoesPreVenda().CancelamentoRestrito &&
        !FuncionarioPodeCancelarPV(funcCod_)) {
        MostreDialogoMensagem(QStringLiteral("ATENÇÃO"),
                              QStringLiteral("Usuário NÃO possui acesso ao cancelamento de COMANDA/CONTA-CLIENTE."),
                              mtWarning, 0, mrOk, mbOK);
        codVendedor_.clear();
        limpeFuncionario();
        falhe(Campo::CodVendedor);
        return false;
    }
    return true;
}

void CancelamentoCupom::Ok() {
    if (ocupado_ || painelSenha_ || fechado_) return;
    if (!ValideDadosCancelamento()) return;
    if (!senhaEspecialConfirmada_ && !opcoes_.SenhaEspecial.trimmed().isEmpty()) {
        painelSenha_ = true;
        senhaEspecial_.clear();
        falhe(Campo::SenhaEspecial);
        return;
    }
    ocupado_ = true;
    EstadoMain& m = frmMain();
    const QString motivo = motivos_.value(motivo_).trimmed();
    if (documento_.carteira) {
        ConfirmeEstornoCarteira(motivo);
        return;
    }
    if (documento_.comanda) {
        // Closed either way; confirmed only when the tab was cancelled.
        confirmado_ = CanceleFicha(funcCod_, documento_.caixa, obs_.trimmed(), motivo, documento_.ficha);
        ocupado_ = false;
        fechado_ = true;
        return;
    }
    CupomCancelado c;
    c.responsavelCodigoPemu = funcCod_;
    c.terminal = m.NumeroPDV;
    c.dataHora = ReturnSegundosAgora();
    c.numeroSerieECF = m.NumeroSerieECF;
    c.cupom = documento_.cupom;
    c.caixa = documento_.caixa;
    c.valor = documento_.valor;
    c.motivo = motivo;
    c.observacao = obs_;
    c.clienteNome = nomeCliente_;
    c.cpfCnpj = cpfCnpj_;
    c.nomeMaquina = m.NomeMaquina;
    if (!RegistreCupomCancelado(c)) {
        // The entry stays pending: the next run asks it again.
        ocupado_ = false;
        fechado_ = true;
        return;
    }
    if (CashbackLigado()) {
        try {
            CanceleVendaBeBlueDoCupom(documento_.cupom);
        } catch (const ErroSistema& e) {
            // The coupon stays cancelled: only told.
            MostreFalhaBeBlue(e.mensagem());
        }
    }
    comprovante_.clear();
    ComprovanteCancelamento().clear();
    if (opcoes_.ImprimirComprovante) {
        const bool fiscal = !m.ModoDFe() && m.PortaECF > 0;
        comprovante_ = MonteComprovanteCancelamento(m.ColunasECF > 0 ? int(m.ColunasECF) : 40, m.ModoDFe(),
                                                    documento_.numero, documento_.valor, motivo, obs_.trimmed(),
                                                    nomeCliente_.trimmed(), ReturnSoDigitos(cpfCnpj_),
                                                    nomeFuncionario_, m.NomeFantasia);
        if (fiscal) {
            m.MostrarStatus(QStringLiteral("Comunicando com a impressora, aguarde..."));
            QString mensagem;
            const uint16_t r = ImprimaRelatorioGerencial(uint16_t(m.PortaECF), comprovante_, 1, mensagem);
            m.MostrarStatus(QString());
            if (r != 0) ImpFiscal_MostraErro(r);
        } else if (m.ModoDFe()) {
            ComprovanteCancelamento() = comprovante_;
        }
    }
    ocupado_ = false;
    confirmado_ = fechado_ = true;
}

void CancelamentoCupom::Timer_CancelamentoAutomaticoTimer() {
    timerAutomatico_ = false;
    if (fechado_) return;
    automatico_ = true;
    codVendedor_ = responsavel_ > 0 ? QString::number(responsavel_) : QString();
    CodVendedorExit();
    motivo_ = 0;
    int32_t vendedor = 0;
    QString gravado;
    if (cancelamentoDaFichaDoCupom(documento_.cupom, vendedor, gravado)) {
        const int32_t codigo = ReturnCodigoFuncionario_ByCodigoPemu(vendedor);
        if (codigo > 0) {
            codVendedor_ = QString::number(codigo);
            CodVendedorExit();
        }
        for (int i = 0; i < motivos_.size(); ++i)
            if (motivos_[i].compare(gravado, Qt::CaseInsensitive) == 0) {
                motivo_ = i;
                break;
            }
    }
    focoPedido_ = true;
    Ok();
}

void CancelamentoCupom::ConfirmeEstornoCarteira(const QString& motivo) {
    EstadoMain& m = frmMain();
    m.GravarLogNomeado(QStringLiteral("ESTORNO_CARTEIRA_DIGITAL"),
                       QStringLiteral("TIPO = 0, COD_PERADOR = ") + QString::number(funcCod_) +
                           QStringLiteral(", NOME_OPERADOR = ") + nomeFuncionario_ + QStringLiteral(", MOTIVO = ") + motivo +
                           QStringLiteral(", CLINETE = ") + nomeCliente_.trimmed() + QStringLiteral(", CPF/CNPJ = ") +
                           cpfCnpj_ + u';');
    comprovante_.clear();
    if (opcoes_.ImprimirComprovante) {
        comprovante_ = MonteComprovanteEstornoCarteira(m.ColunasECF > 0 ? int(m.ColunasECF) : 40, m.ModoDFe(),
                                                       documento_.carrinho, documento_.valor, motivo, obs_.trimmed(),
                                                       nomeCliente_.trimmed(), ReturnSoDigitos(cpfCnpj_), nomeFuncionario_,
                                                       m.NomeFantasia);
        m.MostrarStatus(QStringLiteral("Comunicando com a impressora, aguarde..."));
        if (m.ModoDFe()) {
            if (ImpNF::ImprimaLinhas(comprovante_, 1) == 0) ImpNF::AcioneGuilhotina();
        } else if (m.PortaECF > 0) {
            QString mensagem;
            const uint16_t r = ImprimaRelatorioGerencial(uint16_t(m.PortaECF), comprovante_, 1, mensagem);
            if (r != 0) ImpFiscal_MostraErro(r);
        }
        m.MostrarStatus(QString());
    }
    confirmado_ = fechado_ = true;
}

void CancelamentoCupom::SenhaEspecialOk() {
    if (ocupado_ || !painelSenha_) return;
    if (senhaEspecial_.trimmed() != opcoes_.SenhaEspecial.trimmed()) {
        MostreErro(QStringLiteral("Senha incorreta!"));
        senhaEspecial_.clear();
        return;
    }
    senhaEspecialConfirmada_ = true;
    painelSenha_ = false;
    senhaEspecial_.clear();
    Ok();
}

void CancelamentoCupom::Esc() {
    if (painelSenha_) {
        painelSenha_ = false;
        senhaEspecial_.clear();
        falhe(Campo::CodVendedor);
        return;
    }
    if (foco_ == Campo::CodVendedor && sairVisivel_) {
        Sair();
        return;
    }
    falhe(Campo::CodVendedor);
}

void CancelamentoCupom::Sair() {
    if (!sairVisivel_ || fechado_) return;
    ComprovanteCancelamento().clear();
    fechado_ = true;
    confirmado_ = false;
}

namespace {

// The receipt after its header lines.
QStringList comprovanteJustificativa(QStringList l, int w, Valor valor, const QString& motivo, const QString& obs,
                                     const QString& clienteNome, const QString& cpfCnpj, const QString& operador,
                                     const QString& nomeFantasia);

}  // namespace

QStringList MonteComprovanteEstornoCarteira(int w, bool modoDFe, int32_t carrinho, Valor valor, const QString& motivo,
                                            const QString& obs, const QString& clienteNome, const QString& cpfCnpj,
                                            const QString& operador, const QString& nomeFantasia) {
    QStringList l;
    const QString titulo = QStringLiteral("INFORMAÇÕES SOBRE O ESTORNO");
    if (modoDFe)
        l << QString(w, ' ') << QStringLiteral("@BOLD") + CentralizeTexto(titulo, w) << ReplicateTexto("-", w)
          << AlinheTextoEsquerda(QStringLiteral("Nº CARRINHO    : ") + QString::number(carrinho), w);
    else
        l << CentralizeTexto(titulo, w) << QString() << QStringLiteral("Nº CARRINHO: ") + QString::number(carrinho);
    return comprovanteJustificativa(l, w, valor, motivo, obs, clienteNome, cpfCnpj, operador, nomeFantasia);
}

namespace {

// A sale cancelled before its document was issued has no number to print.
QString numeroCancelado(int32_t numero) {
    return numero > 0 ? QString::number(numero) : QStringLiteral("SEM DOCUMENTO FISCAL");
}

}  // namespace

QStringList MonteComprovanteCancelamento(int w, bool modoDFe, int32_t numero, Valor valor, const QString& motivo,
                                          const QString& obs, const QString& clienteNome, const QString& cpfCnpj,
                                          const QString& operador, const QString& nomeFantasia) {
    QStringList l;
    const QString titulo = QStringLiteral("INFORMAÇÕES SOBRE O CANCELAMENTO");
    if (modoDFe) {
        l << QString(w, ' ') << QStringLiteral("@BOLD") + CentralizeTexto(titulo, w) << ReplicateTexto("-", w)
          << AlinheTextoEsquerda(QStringLiteral("Nº DOCUMENTO   : ") + numeroCancelado(numero), w);
    } else {
        l << CentralizeTexto(titulo, w) << QString() << QStringLiteral("Nº CUPOM FISCAL: ") + numeroCancelado(numero);
    }
    return comprovanteJustificativa(l, w, valor, motivo, obs, clienteNome, cpfCnpj, operador, nomeFantasia);
}

namespace {

QStringList comprovanteJustificativa(QStringList l, int w, Valor valor, const QString& motivo, const QString& obs,
                                     const QString& clienteNome, const QString& cpfCnpj, const QString& operador,
                                     const QString& nomeFantasia) {
    l << QStringLiteral("VALOR R$       : ") + ValorToTextoMilhar(2, valor);
    linhasLongasCancelamento(l, QStringLiteral("MOTIVO         : "), motivo.trimmed(), w);
    if (!obs.trimmed().isEmpty()) linhasLongasCancelamento(l, QStringLiteral("OBSERVAÇÕES    : "), obs.trimmed(), w);
    if (!clienteNome.isEmpty() || !cpfCnpj.isEmpty()) {
        l << QString() << CentralizeTexto(ReplicateTexto("-", 40), w);
        if (!clienteNome.isEmpty()) l << CentralizeTexto(QStringLiteral("CONSUMIDOR(A): ") + clienteNome, w);
        if (!cpfCnpj.isEmpty()) l << CentralizeTexto(QStringLiteral("CPF/CNPJ CONSUMIDOR(A): ") + cpfCnpj, w);
    }
    l << QString() << CentralizeTexto(ReplicateTexto("-", w - 6), w)
      << CentralizeTexto(QStringLiteral("OPERADOR(A): ") + operador, w) << QString() << QString()
      << CentralizeTexto(ReplicateTexto("-", w - 6), w) << CentralizeTexto(nomeFantasia, w) << QString();
    return l;
}

}  // namespace

bool JustifiqueCancelamentoPedido(int32_t operadorIdentificado, int32_t carrinho) {
    const QString falha = QStringLiteral("Falha ao processar justificativa de cancelamento do pedido por CARTEIRA DIGITAL");
    try {
        if (frmMain().ModoPVComanda)
            throw ErroSistema(QStringLiteral("Terminal não se aplica a este processo de justificativa de cancelamento"));
        auto pedido = TItauPedido::LocalizePorCarrinho(carrinho, BD().FB_ConexaoServerDaThread());
        if (!pedido)
            throw ErroSistema(QStringLiteral("Pedido da carteira digital com carrinho n°: ") + QString::number(carrinho) +
                              QStringLiteral(" não encontrado!"));
        DocumentoCancelado d;
        d.carteira = true;
        d.carrinho = carrinho;
        d.valor = pedido->valor;
        // An operator already identified arrives without a password to type; his stored one is never read.
        CancelamentoCupom logica(d, operadorIdentificado, CarregueOpcoesCancelamento(), CarregueMotivosCancelamento(),
                                 int(QRandomGenerator::global()->bounded(10)));
        TfrmVendas_CancelamentoCupom tela(logica);
        operador().exibaModal(tela, QStringLiteral("TfrmVendas_CancelamentoCarteiraDigital"));
        return logica.confirmado();
    } catch (const std::exception& e) {
        const QString texto = dynamic_cast<const ErroSistema*>(&e) ? static_cast<const ErroSistema&>(e).mensagem()
                              : dynamic_cast<const ExcecaoBD*>(&e) ? static_cast<const ExcecaoBD&>(e).mensagem()
                                                                   : QString::fromUtf8(e.what());
        MostreErro(falha + QStringLiteral(
                                                     ".\rTente novamente!\rSe o problema persistir, entre em contato com a "
                                                     "administração ou com o responsável pela informática."));
        frmMain().SystemLog(falha + QStringLiteral(": ") + texto);
        return false;
    }
}

bool CanceleComanda(const QString& identificacao, const QString& valor, int32_t caixa) {
    DocumentoCancelado d;
    d.comanda = true;
    d.identificacao = identificacao;
    d.valorTexto = valor;
    d.caixa = caixa;
    d.ficha = ReturnIndexFicha(identificacao);
    if (d.ficha <= 0) {
        MostreMensagem(QStringLiteral(
            "CONTA-CLIENTE passada como parâmetro NÃO foi encontrada ou não encontra-se mais PENDENTE."));
        return false;
    }
    // Another till's tab is never cancelled under it: the refusal names the holder.
    if (!BloqueiePV(d.ficha)) return false;
    CancelamentoCupom logica(d, -1, CarregueOpcoesCancelamento(), CarregueMotivosCancelamento(),
                             int(QRandomGenerator::global()->bounded(10)));
    TfrmVendas_CancelamentoCupom tela(logica);
    operador().exibaModal(tela, QLatin1String(TfrmVendas_CancelamentoCupom::Nome));
    DesbloqueieFicha(d.ficha);
    return logica.confirmado();
}

QStringList& ComprovanteCancelamento() {
    static QStringList linhas;
    return linhas;
}

void DescarteJustificativaCancelamento(int32_t cupom) {
    apaguePendenteCancelamento(cupom);
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("DELETE FROM CUPOM_CANCELADO WHERE INDEXFIELD_CUPOM = :K"));
    q->parametro("K", cupom);
    BD().FB_EXECSQLPROTECTED_Query(*q, *t);
    ComprovanteCancelamento().clear();
}

bool RegistreCancelamentoPendente(int32_t cupom, int32_t autorizado, bool processarAgora, bool automatico) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("INSERT INTO CUPOM_CANCELADO_PEN (INDEXFIELD_CUPOM_MAIN, NOME_MAQUINA) VALUES (:K, :M)"));
    q->parametro("K", cupom);
    q->parametro("M", maquinaCancelamento());
    if (!BD().FB_EXECSQLPROTECTED_Query(*q, *t) || q->linhasAfetadas() != 1) return false;
    return !processarAgora || ProcesseCancelamentosPendentes(autorizado, automatico);
}

bool ProcesseCancelamentosPendentes(int32_t autorizado, bool automatico) {
    if (frmMain().ModoPV) return true;
    if (!frmMain().BDServerConectado) return false;
    QList<int32_t> pendentes;
    {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral(
            "SELECT INDEXFIELD_CUPOM_MAIN FROM CUPOM_CANCELADO_PEN WHERE NOME_MAQUINA = :M ORDER BY INDEXFIELD_CUPOM_MAIN ASC"));
        q->parametro("M", maquinaCancelamento());
        if (!q->abra()) return false;
        for (; !q->eof(); q->proximo()) pendentes << q->campo("INDEXFIELD_CUPOM_MAIN").inteiro();
    }
    for (int32_t cupom : pendentes) {
        if (!cancelamentoJaRegistrado(cupom) && !ExibaCancelamentoPendente(cupom, autorizado, automatico)) return false;
        apaguePendenteCancelamento(cupom);
    }
    return true;
}

bool ExibaCancelamentoPendente(int32_t cupom, int32_t autorizado, bool automatico) {
    RegCupom c;
    if (!LerCupomMainPorIndexField(cupom, c)) {
        apaguePendenteCancelamento(cupom);
        return false;
    }
    DocumentoCancelado d;
    d.cupom = cupom;
    d.caixa = c.leia<"COD_CAIXA">();
    d.numero = c.leia<"NUMERO_COO">();
    d.valor = c.leia<"TOTAL">();
    d.clienteNome = c.leia<"CLIENTE_NOME">();
    d.cpfCnpj = c.leia<"CPFCNPJ">();
    CancelamentoCupom logica(d, autorizado, CarregueOpcoesCancelamento(), CarregueMotivosCancelamento(),
                             int(QRandomGenerator::global()->bounded(10)));
    if (automatico) {
        const TelaVendas* vendas = telaVendas();
        logica.programeAutomatico(vendas ? vendas->turno().Responsavel.Codigo : 0);
    }
    TfrmVendas_CancelamentoCupom tela(logica);
    operador().exibaModal(tela, QLatin1String(TfrmVendas_CancelamentoCupom::Nome));
    return logica.confirmado();
}
