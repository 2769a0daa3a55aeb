#include "cheques/relacionamento_cheques.h"

#include "registry/cheques/arquivo_cheques.h"
#include "cheques/cheque_info.h"
#include "cheques/cheques_devolvidos.h"
#include "cheques/consulta_cheque.h"
#include "cheques/impressao_cheque.h"
#include "cheques/frmvendas_relacionamento_cheques.h"
#include "cheques/leitora_cheques.h"
#include "common/arquivo_texto.h"
#include "common/bipe.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/cheque_cmc7.h"
#include "common/config_ini.h"
#include "common/dialogs/frmsenha_func.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "registry/clientes/clientes.h"
#include "data/bd.h"

#include <QFileInfo>

namespace {

const QString MensagemCPFInvalido =
    QStringLiteral("CPF/CNPJ Inválido! Certifique-se que digitou-o corretamente.");
const QString MensagemDevolvidos = QStringLiteral("Cliente com cheques devolvidos. Recebimento NÃO autorizado!");

int listaNegraServidor(Valor documento) {
    if (!frmMain().BDServerConectado) return -1;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL({QStringLiteral("SELECT CPFCNPJ FROM LISTA_NEGRA WHERE CPFCNPJ = :CPFCNPJ")});
    q->parametro(QStringLiteral("CPFCNPJ"), documento);
    if (!BD().FB_OpenQuery(*q)) return -1;
    return q->eof() ? 0 : 1;
}

bool limiteDoCliente(Valor documento, Valor& limite) {
    QStringList indices;
    ListeCPFCNPJClientes(indices, documento);
    for (const QString& i : indices) {
        RegCliente c;
        if (ReturnCliente_ByIndex(c, TextoToInteiro(i)) && c.leia<"TIPO">() == 2) {
            limite = c.leia<"LIMITE">();
            return true;
        }
    }
    return false;
}

QString textoLimite(Valor v) { return ValorToTextoMilhar(2, v); }

bool ligadaCheques(const QString& valor) { return !valor.isEmpty() && !valor.startsWith(u'N'); }

}  // namespace

ConfigRelacionamentoCheques LeiaConfigRelacionamentoCheques(const QStringList& config) {
    const QString vendas = QStringLiteral("Modulo de Vendas - Configuracoes");
    const QString consulta = QStringLiteral("Modulo de Vendas - Consulta e Impressão de Cheques");
    ConfigRelacionamentoCheques c;
    c.verificarChequeAutomatico = ligadaCheques(LeiaINI(vendas, QStringLiteral("VerificarChequeAutomatico"), config));
    c.utilizarLeitora = ligadaCheques(LeiaINI(vendas, QStringLiteral("UtilizarLeitoraDeCheques"), config));
    c.leitoraObrigatoria =
        ligadaCheques(LeiaINI(vendas, QStringLiteral("Obrigar utilizacao da leitora de cheques"), config));
    c.pedirAutorizacaoAlemDoLimite = ligadaCheques(
        LeiaINI(consulta, QStringLiteral("RecebimentoCheque_PedirAutorizacaoParaReceberChequeAlemDoLimite"), config));
    c.limiteCreditoRotativo =
        TextoToValor(LeiaINI(consulta, QStringLiteral("RecebimentoCheque_LimiteCreditoRotativo"), config));
    c.margemDiasDeposito = TextoToInteiro(LeiaINI(vendas, QStringLiteral("VariacaoMaximaDataDeposito"), config));
    c.chequeIdade = ligadaCheques(LeiaINI(vendas, QStringLiteral("Cheque_Idade"), config));
    c.receberApenasConsultados =
        ligadaCheques(LeiaINI(consulta, QStringLiteral("RecebimentoCheque_ReceberApenasChequesConsultados"), config));
    c.integracaoCheckCheck = ligadaCheques(LeiaINI(consulta, QStringLiteral("CheckCheck_HabilitarIntegracao"), config));
    return c;
}

ConfigRelacionamentoCheques& configCheques() {
    static ConfigRelacionamentoCheques c;
    return c;
}

RelacionamentoCheques::RelacionamentoCheques(Valor valor, const ConfigRelacionamentoCheques& config,
                                             ServicosRelacionamentoCheques servicos)
    : valor_(valor), config_(config), servicos_(std::move(servicos)) {
    if (!servicos_.listaNegra) servicos_.listaNegra = listaNegraServidor;
    if (!servicos_.loginGerente) servicos_.loginGerente = [](const QString& t) { return TfrmSenha_Func::PecaLogin(t); };
    if (!servicos_.limiteCliente) servicos_.limiteCliente = limiteDoCliente;
    if (!servicos_.leitora)
        servicos_.leitora = [](QString& b, QString& a, QString& c, QString& n, QString& cmc7, bool& manual) {
            ChequeLido lido;
            if (!LeiaCheque(lido, configCheques().leitoraObrigatoria, &manual)) return false;
            b = lido.banco, a = lido.agencia, c = lido.conta, n = lido.numero, cmc7 = lido.cmc7;
            return true;
        };
    if (!servicos_.exibaChequeJaRecebido) servicos_.exibaChequeJaRecebido = ExibaChequeJaRecebido;
    placa = QStringLiteral("   -    ");
    limiteCredito_ = config_.limiteCreditoRotativo;
    painelConsulta_ = config_.receberApenasConsultados && config_.integracaoCheckCheck &&
                      QFileInfo(QFileInfo(ArquivoConsultasCheque()).absolutePath()).isDir();
}

int RelacionamentoCheques::saiaCodigoConsulta(const QString& codigo) {
    msgErro_.clear();
    int32_t numeroConsulta = 0;
    int digito = 0;
    if (!LeiaCodigoConsulta(codigo, numeroConsulta, digito)) {
        msgErro_ = QStringLiteral("Código da consulta inválido!");
        return 0;
    }
    RegConsultaCheckCheck c;
    if (!LeiaConsultaCheque(c, numeroConsulta)) {
        msgErro_ = QStringLiteral("Consulta código ") + QString::number(numeroConsulta) + u'-' + QString::number(digito) +
                   QStringLiteral(" não encontrada!");
        return 0;
    }
    if (c.leia<"RESULTADO">() != 0) {
        msgErro_ = QStringLiteral("O resultado desta consulta foi NEGATIVO!\rRECEBIMENTO NÃO AUTORIZADO!");
        return 0;
    }
    const QString data = DiaSerialToData(c.leia<"DATA">());
    const int minutos = c.leia<"HORA">();
    const QString hora = IntToStrZeros(2, minutos / 60) + u':' + IntToStrZeros(2, minutos % 60);
    if (ReturnMinutosEntreDatas(data, hora + QStringLiteral(":00"), ReturnDataAtual(), ReturnHoraAtual()) > 120) {
        msgErro_ = QStringLiteral("Consulta realizada em ") + data + QStringLiteral(" às ") + hora +
                   QStringLiteral(".\rPRAZO DE UTILIZAÇÃO EXPIRADO!\rValidade máxima = 2 horas.");
        return 0;
    }
    // The consulted cheque: its data as consulted, locked; only the checks of saving still run.
    const QString documento = ReturnSoDigitos(FormateCPFCNPJInt64(c.leia<"CPFCNPJ">()));
    cnpj = CPFCNPJValido(documento) ? documento : QString();
    placa = c.leia<"PLACA">().trimmed();
    if (placa.size() > 3 && !placa.contains(u'-')) placa.insert(3, u'-');
    veiculo = c.leia<"VEICULO">().trimmed();
    banco = IntToStrZeros(3, c.leia<"BANCO">());
    agencia = IntToStrZeros(4, c.leia<"AGENCIA">());
    conta = IntToStrZeros(10, TextoToValor(c.leia<"CONTA">().trimmed()).parteInteira());
    numero = c.leia<"CHEQUE">().section(u'-', 0, 0).trimmed();
    telefone = c.leia<"TEL_RESIDENCIAL">().trimmed();
    nome = c.leia<"NOME">().trimmed();
    codigoTransacao = QString::number(numeroConsulta) + u'-' + QString::number(digito);
    endereco = c.leia<"END_RESIDENCIAL">().trimmed();
    valorConsultado_ = c.leia<"VALOR">();
    if (valorConsultado_ < valor_) {
        MostreInformacao(QStringLiteral("O valor de venda é superior ao valor consultado!\rRecebimento não permitido!"));
        return -1;
    }
    cmc7 = c.leia<"CMC7">().trimmed();
    painelConsulta_ = false;
    bloqueados_ = true;
    return 1;
}

bool RelacionamentoCheques::saiaCNPJ() {
    if (!CPFCNPJValido(cnpj)) {
        MostreMensagem(MensagemCPFInvalido);
        return false;
    }
    pesquiseEmitente(TextoInteiroToValor(ReturnSoDigitos(cnpj)));
    if (config_.verificarChequeAutomatico) {
        const ResultadoDevolvidos r = PesquisePorCPF(cnpj);
        devolvidos_ = r.situacao == ConsultaDevolvidos::Encontrados;
        if (r.situacao == ConsultaDevolvidos::BaseIndisponivel) {
            verificacaoIndisponivel_ = true;
            MostreMensagem(QStringLiteral("ATENÇÃO\rA base de cheques devolvidos não está disponível neste PDV! "
                                          "O recebimento dependerá da autorização do gerente."));
        } else {
            MostreInformacao(devolvidos_ ? MensagemDevolvidos : QStringLiteral("Consulta por CPF/CNPJ: Nada consta!"));
        }
    }
    return true;
}

void RelacionamentoCheques::saiaPlaca() {
    QString inteira = placa;
    inteira.remove(u'-');
    // Only a plate typed whole is looked up; the mask's blanks say it was left.
    if (!config_.verificarChequeAutomatico || inteira.size() < 7 || inteira.contains(u' ')) return;
    const ResultadoDevolvidos r = PesquisePorPlaca(placa);
    devolvidos_ = r.situacao == ConsultaDevolvidos::Encontrados;
    if (r.situacao == ConsultaDevolvidos::BaseIndisponivel) {
        verificacaoIndisponivel_ = true;
        MostreMensagem(QStringLiteral("ATENÇÃO\rA base de cheques devolvidos não está disponível neste PDV! "
                                      "O recebimento dependerá da autorização do gerente."));
        return;
    }
    MostreInformacao(devolvidos_ ? MensagemDevolvidos : QStringLiteral("Consulta por placa: Nada consta!"));
}

void RelacionamentoCheques::pesquiseEmitente(Valor documento) {
    chequesEmitente_.clear();
    pendentes_ = 0;
    valorPendente_ = Valor();
    limiteCredito_ = config_.limiteCreditoRotativo;
    Valor limite;
    if (servicos_.limiteCliente(documento, limite)) limiteCredito_ = limite;
    if (limiteCredito_.bruto() > 0 && valor_ > limiteCredito_) naoAutorizado_ = true;
    const int32_t hoje = ReturnDiaSerialHoje();
    for (const RegChequePDV& c : ChequesDoEmitente(documento)) {
        if (c.leia<"DATA_DEPOSITO">() >= hoje) {
            ++pendentes_;
            valorPendente_ += c.leia<"VALOR">();
        }
        chequesEmitente_.prepend(c);
    }
    if (chequesEmitente_.isEmpty()) return;
    const RegChequePDV& ultimo = chequesEmitente_.first();
    if (nome.isEmpty()) nome = ultimo.leia<"NOME">();
    if (telefone.isEmpty()) telefone = ultimo.leia<"TELEFONE">();
    if (endereco.isEmpty()) endereco = ultimo.leia<"ENDERECO">();
    if (placa.trimmed() == u"-") {
        placa = ultimo.leia<"PLACA">();
        veiculo = ultimo.leia<"VEICULO">();
    }
    if (limiteCredito_.bruto() > 0) {
        Valor restante = limiteCredito_ - valorPendente_;
        if (restante.bruto() < 0) restante = Valor();
        if (valor_ > restante) naoAutorizado_ = true;
    }
}

void RelacionamentoCheques::saiaCamposCheque() {
    auto ajuste = [](QString& campo, int largura) {
        const int64_t n = TextoInteiroToValor(ReturnSoDigitos(campo)).parteInteira();
        campo = n < 1 ? QString() : IntToStrZeros(largura, n);
    };
    ajuste(banco, 3);
    ajuste(agencia, 4);
    ajuste(conta, 10);
    ajuste(numero, 6);
    if (const int32_t codigo = verifiqueChequeJaRecebido(); codigo > 0) servicos_.exibaChequeJaRecebido(codigo);
}

int32_t RelacionamentoCheques::verifiqueChequeJaRecebido() {
    auto n = [](const QString& t) { return TextoInteiroToValor(ReturnSoDigitos(t)).parteInteira(); };
    if (n(banco) < 1 || n(agencia) < 1 || n(conta) < 1 || n(numero) < 1) return 0;
    const QString chave = MonteChaveCheque(n(banco), n(agencia), n(conta), n(numero));
    if (chave == ultimaChave_) return 0;
    ultimaChave_ = chave;
    return BusqueChequePorNumero(chave);
}

bool RelacionamentoCheques::leiaNaLeitora() {
    if (!config_.utilizarLeitora || manual_) return false;
    QString b, a, c, n, linha;
    bool manual = false;
    if (!servicos_.leitora(b, a, c, n, linha, manual)) {
        manual_ = manual;
        return false;
    }
    banco = b, agencia = a, conta = c, numero = n;
    cmc7 = linha;
    saiaCamposCheque();
    return true;
}

bool RelacionamentoCheques::valideCheque() {
    if (!CPFCNPJValido(cnpj)) {
        MostreMensagem(MensagemCPFInvalido);
        return false;
    }
    const Valor documento = TextoInteiroToValor(ReturnSoDigitos(cnpj));
    const int listada = servicos_.listaNegra(documento);
    if (listada == 1) {
        MostreInformacao(QStringLiteral("Recebimento NÃO autorizado para o ") + ReturnTipoDocumento(cnpj) + u' ' + cnpj +
                         QStringLiteral("! Entre em contato com a administração."));
        return false;
    }
    if (listada < 0) {
        verificacaoIndisponivel_ = true;
        MostreMensagem(QStringLiteral("ATENÇÃO\rNão foi possível consultar a lista de bloqueios de cheques! "
                                      "O recebimento dependerá da autorização do gerente."));
    }
    auto n = [](const QString& t) { return TextoInteiroToValor(ReturnSoDigitos(t)).parteInteira(); };
    const struct { const QString& campo; const char* texto; } exigidos[] = {
        {banco, "Entre com o número do banco do cheque!"},
        {agencia, "Entre com o número da agência bancária do cheque!"},
        {conta, "Entre com o número da conta corrente do cheque!"},
        {numero, "Entre com o número do cheque!"},
    };
    for (const auto& e : exigidos)
        if (n(e.campo) < 1) {
            MostreInformacao(QString::fromUtf8(e.texto));
            return false;
        }
    // A line from the reader or a consultation must still be the cheque typed, digit for digit.
    if (!cmc7.isEmpty()) {
        QString b, a, c, num, comp;
        if (!DecomponhaCMC7(cmc7, b, a, c, num, comp) || n(b) != n(banco) || n(a) != n(agencia) ||
            n(c) != n(conta) || n(num) != n(numero)) {
            MostreMensagem(QStringLiteral("ATENÇÃO\rO CMC-7 do cheque não confere! Passe o cheque novamente pela leitora."));
            cmc7.clear();
            return false;
        }
    }
    return true;
}

bool RelacionamentoCheques::autorizePorGerente(const QString& motivo) {
    MostreInformacao(motivo);
    const int gerente = servicos_.loginGerente(QStringLiteral("Autorização do gerente"));
    if (gerente < 1) {
        MostreMensagem(QStringLiteral("ATENÇÃO\rRecebimento NÃO autorizado!"));
        return false;
    }
    autorizadoPor_ = gerente;
    return true;
}

bool RelacionamentoCheques::salve() {
    if (devolvidos_) {
        MostreInformacao(QStringLiteral("Este cliente possui cheques devolvidos!\rRecebimento NÃO autorizado!"));
        return false;
    }
    ultimaChave_.clear();
    if (const int32_t codigo = verifiqueChequeJaRecebido(); codigo > 0) {
        servicos_.exibaChequeJaRecebido(codigo);
        return false;
    }
    if (!valideCheque()) return false;
    if (naoAutorizado_) {
        if (!config_.pedirAutorizacaoAlemDoLimite) {
            MostreInformacao(QStringLiteral("Recebimento do cheque não autorizado!\rLimite máximo de crédito estabelecido R$ ") +
                             textoLimite(limiteCredito_) + u'!');
            return false;
        }
        if (!autorizePorGerente(QStringLiteral("O recebimento deste cheque ultrapassará o limite máximo de crédito "
                                               "estabelecido de R$ ") +
                                textoLimite(limiteCredito_) + QStringLiteral("!\rPeça autorização ao gerente para recebê-lo.")))
            return false;
    } else if (verificacaoIndisponivel_ && autorizadoPor_ < 1) {
        if (!autorizePorGerente(QStringLiteral("As verificações do cheque não puderam ser feitas!\r"
                                               "Peça autorização ao gerente para recebê-lo.")))
            return false;
    }
    return registreInformacoes();
}

bool RelacionamentoCheques::registreInformacoes() {
    EmitaBipe();
    if (MostreDialogoMensagem(QStringLiteral("Relacionamento de cheques"), QStringLiteral("Informações corretas?"),
                              mtConfirmation, 0, mrYes, BotoesMensagem(mbYes) | mbNo) != mrYes)
        return false;
    resultado_ = JunteCamposDelimitados(
        DelimitadorCampos,
        {ReturnSoDigitos(cnpj), banco.left(5), agencia, conta, numero, ValorToTexto(valor_), nome, telefone, endereco,
         codigoTransacao, veiculo, placa, QString::number(autorizadoPor_), cmc7, QString()});
    EstadoMain& m = frmMain();
    GraveArquivoTexto(caminho(m.PastaTemp, QStringLiteral("LCONS") + m.IdentificacaoPDV + QStringLiteral(".CH")),
                      codigoTransacao.trimmed());
    return true;
}

bool InformeCheques(int32_t formaPagamento, Valor valor, QString& resultado) {
    resultado.clear();
    // With the back office's advanced control the cheque is consulted there, not entered here.
    if (LeiaOpcaoControleAvancadoCheques()) {
        AberturaConsultaCheque a;
        a.valor = valor;
        a.formaPagamento = formaPagamento;
        return ConsulteComValorObrigatorio(a, resultado) > 0;
    }
    TfrmVendas_Relacionamento_Cheques forma(formaPagamento, valor);
    const int r = operador().exibaModal(forma, QString::fromLatin1(TfrmVendas_Relacionamento_Cheques::NomeForma));
    if (r == mrOk) {
        resultado = forma.logica().resultado();
        return true;
    }
    if (r == 99 || r == mrCancel) resultado = QStringLiteral("99");
    return false;
}
