#include "cheques/consulta_cheque.h"

#include "cheques/frmvendas_consultacheque.h"
#include "cheques/historico_cheques.h"
#include "cheques/leitora_cheques.h"
#include "common/acesso_funcionarios.h"
#include "common/arquivo_texto.h"
#include "common/bipe.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/codigos_barras.h"
#include "common/dialogs/frmsenha_func.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "common/opcoes_retaguarda.h"
#include "registry/clientes/clientes.h"
#include "data/bd.h"
#include "registry/formas/formas_pagamento.h"
#include "server/links/comm.h"
#include "server/links/frm_server.h"

#include <QHash>

namespace {

Valor numeroDocumentoConsulta(const QString& texto) { return TextoInteiroToValor(ReturnSoDigitos(texto)); }

QString enderecoCliente(const RegCliente& c) {
    QString e = c.leia<"LOGRADOURO">().trimmed();
    if (c.leia<"NUMERO">() > 0) e += QStringLiteral(", ") + QString::number(c.leia<"NUMERO">());
    for (const QString& parte : {c.leia<"BAIRRO">().trimmed(), c.leia<"CIDADE">().trimmed()})
        if (!parte.isEmpty()) e += QStringLiteral(" - ") + parte;
    return e.left(80);
}

bool clientePorDocumento(Valor documento, RegCliente& c) {
    QStringList indices;
    ListeCPFCNPJClientes(indices, documento);
    for (const QString& i : indices)
        if (ReturnCliente_ByIndex(c, TextoToInteiro(i)) && !c.leia<"DELETED">()) return true;
    return false;
}

// A date the form's days give that falls on a weekend goes to the Monday after.
int32_t diaUtilDeposito(int32_t dia) {
    const int semana = ReturnNumeroDiaSemana(DiaSerialToData(dia));  // 1 Sunday .. 7 Saturday
    return semana == 7 ? dia + 2 : semana == 1 ? dia + 1 : dia;
}

bool temCodigoImpeditivo(const QString& restricoes) {
    const QString r = restricoes.toUpper();
    for (const char* c : {"CADR", "CHDV", "BLOQ", "CH3O", "VALCON"})
        if (r.contains(QLatin1String(c))) return true;
    return false;
}

void acrescenteRestricao(QString& restricoes, const QString& codigo) {
    if (!restricoes.contains(codigo.trimmed())) restricoes += codigo;
}

int32_t loginGerenteCheque(const QString& titulo) {
    const int indice = TfrmSenha_Func::PecaLogin(titulo);
    DadosFuncionario f;
    if (indice < 1 || !cadastroFuncionarios() || !cadastroFuncionarios()->porIndice(indice, f)) return 0;
    return f.CodigoPemu;
}

}  // namespace

bool LeiaOpcaoControleAvancadoCheques() {
    const QString chave = QStringLiteral("OP75_ATIVARCONTROLEAVANCADONORECEBIMENTODECHEQUES=");
    for (const QString& l : LinhasOpcoesRetaguarda(QStringLiteral("WC6169779.PEMU")))
        if (l.startsWith(chave, Qt::CaseInsensitive)) return l.mid(chave.size()).trimmed() == u"T";
    return false;
}

ConsultaCheque::ConsultaCheque(const AberturaConsultaCheque& a, bool controleAvancado, ServicosConsultaCheque servicos)
    : servicos_(std::move(servicos)), controleAvancado_(controleAvancado), valorVenda_(a.valor) {
    if (!servicos_.consulteHistorico) {
        servicos_.consulteHistorico = [](const QString& corpo, HistoricoCheque& h) {
            TfrmServer servidor(TCOMM::instancia());
            return servidor.ConsulteHistoricoCheque(0, 0, Valor(), corpo, h);
        };
        if (!servicos_.exibaHistorico) servicos_.exibaHistorico = ExibaHistoricoCheques;
    }
    if (!servicos_.retorneConsulta)
        servicos_.retorneConsulta = [](int64_t numero, Valor valorVenda, ConsultaChequeArmazenada& c) {
            TfrmServer servidor(TCOMM::instancia());
            return servidor.RetorneConsultaCheque(numero, valorVenda, c);
        };
    if (!servicos_.leitora) servicos_.leitora = [](ChequeLido& c) { return LeiaCheque(c, false); };
    if (!servicos_.someChequesLocais) servicos_.someChequesLocais = SomeChequesLocais;
    if (!servicos_.loginGerente) servicos_.loginGerente = loginGerenteCheque;

    RegCliente cliente;
    indiceCliente_ = a.indiceCliente > 0 && ReturnCliente_ByIndex(cliente, a.indiceCliente) ? a.indiceCliente : 0;
    if (a.cpfcnpj.bruto() > 0) emissorCPFCNPJ = FormateCPFCNPJInt64(a.cpfcnpj);
    placa = a.placa, endereco = a.endereco, emissorNome = a.nome;
    if (indiceCliente_ > 0) {
        // The sale's customer hands the cheque over.
        portadorCPFCNPJ = emissorCPFCNPJ;
        portadorNome = a.nome;
        portadorCodigoID = QString::number(cliente.leia<"CODIGO">().parteInteira());
        portadorCodPemu = cliente.leia<"CODIGOPEMU">();
        portadorFixo_ = true;
    }
    if (a.valor.bruto() > 0) {
        valorDaVenda_ = true;
        novaConsulta_ = false;
        valor = ValorToTexto(a.valor);
        RegFormaPagamento f;
        if (ReturnFormaPagamento_ByIndex(a.formaPagamento, f)) {
            definaForma(a.formaPagamento, true);
            if (a.dataDeposito > 0) dataDeposito = a.dataDeposito;
            else definaDataDeposito(f.leia<"PRAZO">());
        }
        dadosHabilitados_ = false;
        painelCodigo_ = true;
    }
}

void ConsultaCheque::definaForma(int32_t indice, bool fixa) {
    RegFormaPagamento f;
    if (!ReturnFormaPagamento_ByIndex(indice, f)) return;
    formaPg = f.leia<"DESCRICAO">().trimmed();
    formaPgIndice = indice;
    formaPgCodPemu = f.leia<"CODIGOPEMU">();
    formaFixa_ = fixa;
}

void ConsultaCheque::definaDataDeposito(int32_t prazo) {
    dataDeposito = diaUtilDeposito(ReturnDiaSerialHoje() + std::max<int32_t>(0, prazo));
}

QString ConsultaCheque::textoDataDeposito() const {
    if (dataDeposito <= 0) return {};
    const QString data = DiaSerialToData(dataDeposito);
    return data + QStringLiteral(" (") + ReturnDiaSemanaAbreviado(data).toUpper() + u')';
}

int ConsultaCheque::informeCodigoConsulta(int64_t numero) {
    if (numero < 1) {
        painelCodigo_ = false;
        dadosHabilitados_ = true;
        novaConsulta_ = valorDaVenda_ = true;
        return 0;
    }
    ConsultaChequeArmazenada c;
    if (!servicos_.retorneConsulta(numero, valorVenda_, c)) return -1;
    const auto d = [&c](const char* chave) { return c.dado(QLatin1String(chave)).trimmed(); };
    emissorCPFCNPJ = d("EMISSOR_CPFCNPJ"), emissorNome = d("EMISSOR_NOME"), placa = d("PLACA");
    telefone = d("TEL"), endereco = d("ENDERECO"), cmc7 = d("CMC7");
    banco = d("BCO"), agencia = d("AG"), conta = d("CC"), cheque = d("CHQ");
    c3 = cheque.isEmpty() ? QString() : QString::number(ReturnDigitoModulo11Seis(TextoToInteiro(cheque)));
    emissorCodPemu = TextoToInteiro(d("EMISSOR_CODPEMU"));
    portadorCPFCNPJ = d("PORTADOR_CPFCNPJ");
    portadorCodPemu = TextoToInteiro(d("PORTADOR_CODPEMU"));
    RegFormaPagamento f;
    if (ReturnFormaPagamento_ByCodigoPemu(TextoToInteiro(d("FORMAPG_CODPEMU")), f)) definaForma(f.leia<"INDEXFIELD">(), true);
    if (DataValida(d("DATA_DEPOSITO"))) dataDeposito = DataToDiaSerial(d("DATA_DEPOSITO"));
    vendedorCodPemu = TextoToInteiro(d("CODPEMU_VENDEDOR"));
    painelCodigo_ = false;
    if (!c.permitido) {
        registroHabilitado_ = false;
        restrito_ = true;
        restricoes_ = c.restricoes.trimmed();
        MostreInformacao(QStringLiteral("ATENÇÃO\r\rRecebimento NÃO autorizado!\rProcure a administração para maiores "
                                        "informações."));
    }
    if (cmc7.isEmpty()) {
        MostreMensagem(QStringLiteral("ATENÇÃO\r\rNão foi possível abrir informações da consulta informada!\r"
                                      "Por favor, realize uma nova consulta."));
        return -1;
    }
    return 1;
}

bool ConsultaCheque::leiaCMC7() {
    ChequeLido lido;
    if (!servicos_.leitora(lido)) return false;
    banco = lido.banco, agencia = lido.agencia, conta = lido.conta, cheque = lido.numero, cmc7 = lido.cmc7;
    c3 = QString::number(ReturnDigitoModulo11Seis(TextoToInteiro(cheque)));
    return true;
}

void ConsultaCheque::saiaEmissor() {
    if (!CPFCNPJValido(emissorCPFCNPJ)) {
        emissorCPFCNPJ.clear();
        return;
    }
    emissorCPFCNPJ = FormateCPFCNPJ(ReturnSoDigitos(emissorCPFCNPJ));
    RegCliente c;
    if (!clientePorDocumento(numeroDocumentoConsulta(emissorCPFCNPJ), c)) return;
    emissorNome = c.leia<"NOME">().trimmed();
    telefone = c.leia<"TELEFONE">().trimmed();
    emissorCodPemu = c.leia<"CODIGOPEMU">();
    endereco = enderecoCliente(c);
}

void ConsultaCheque::saiaPortador() {
    if (portadorFixo_) return;
    portadorNome.clear(), portadorCodigoID.clear();
    portadorCodPemu = 0;
    if (!CPFCNPJValido(portadorCPFCNPJ)) {
        portadorCPFCNPJ.clear();
        return;
    }
    RegCliente c;
    if (!clientePorDocumento(numeroDocumentoConsulta(portadorCPFCNPJ), c)) {
        portadorCPFCNPJ.clear();
        MostreErro(QStringLiteral("ATENÇÃO\r\rO portador do cheque deve ser OBRIGATORIAMENTE um cliente cadastrado na "
                                  "empresa! Cheques de terceiro só serão aceitos se portados por clientes autorizados "
                                  "pela administração."));
        return;
    }
    portadorCPFCNPJ = FormateCPFCNPJ(ReturnSoDigitos(portadorCPFCNPJ));
    portadorNome = c.leia<"NOME">().trimmed();
    portadorCodigoID = QString::number(c.leia<"CODIGO">().parteInteira());
    portadorCodPemu = c.leia<"CODIGOPEMU">();
}

bool ConsultaCheque::saiaFormaPagamento() {
    if (formaFixa_) return true;
    formaPgIndice = formaPgCodPemu = 0;
    dataDeposito = 0;
    RegFormaPagamento f;
    if (!SoDigitos(formaPg.trimmed()) || !ReturnFormaPagamento_ByCodigo(TextoToInteiro(formaPg), f)) {
        MostreMensagem(QStringLiteral("Nenhuma forma de pagamento com este código foi encontrada!"));
        return false;
    }
    if (f.leia<"CODIGOPEMU">() >= 1000) {
        MostreMensagem(QStringLiteral("O acerto de clientes não pode ser realizado com esta forma de pagamento!"));
        return false;
    }
    if (f.leia<"TIPO">() != 2 && f.leia<"TIPO">() != 3) {
        MostreMensagem(QStringLiteral("Somente formas de pagamento do tipo CHEQUE são aceitas!"));
        return false;
    }
    definaForma(f.leia<"INDEXFIELD">(), false);
    definaDataDeposito(f.leia<"PRAZO">());
    return true;
}

bool ConsultaCheque::saiaVendedor() {
    vendedorNome.clear(), senha.clear();
    vendedorIndice = 0;
    if (!SoDigitos(codVendedor.trimmed()) || codVendedor.trimmed().isEmpty() || !cadastroFuncionarios()) return false;
    codVendedor = IntToStrZeros(3, TextoToInteiro(codVendedor));
    const int32_t indice = cadastroFuncionarios()->indicePorCodigo(TextoToInteiro(codVendedor));
    DadosFuncionario f;
    if (indice <= 0 || !cadastroFuncionarios()->porIndice(indice, f)) {
        MostreMensagem(QStringLiteral("Erro ao ler informações do funcionário digitado!"));
        return false;
    }
    // A stored consultation is taken up again only by the seller who made it.
    if (!novaConsulta_ && vendedorCodPemu > 0 && f.CodigoPemu != vendedorCodPemu) {
        MostreMensagem(QStringLiteral("Selecione um funcionário para continuar!"));
        return false;
    }
    vendedorIndice = indice;
    vendedorCodPemu = f.CodigoPemu;
    vendedorNome = f.Nome.trimmed();
    return true;
}

bool ConsultaCheque::confiraSenha() {
    if (vendedorIndice > 0 && !senha.isEmpty() && cadastroFuncionarios() &&
        cadastroFuncionarios()->confiraSenha(vendedorIndice, senha)) {
        senhaConferida_ = senha;
        return true;
    }
    senhaConferida_.clear();
    if (++tentativas_ >= 3) {
        EmitaBipe();
        MostreMensagem(QStringLiteral("ACESSO NEGADO!\r\rNúmero máximo de tentativas atingido!"));
        return false;
    }
    MostreMensagem(QStringLiteral("Senha de acesso inválida!"));
    return false;
}

QString ConsultaCheque::corpoRequisicao() const {
    const QString portador = ReturnSoDigitos(portadorCPFCNPJ);
    const QList<QPair<const char*, QString>> itens = {
        {"CODPEMU_VENDEDOR=", QString::number(vendedorCodPemu)},
        {"EMISSOR_CODPEMU=", emissorCodPemu > 0 ? QString::number(emissorCodPemu) : QString()},
        {"EMISSOR_CPFCNPJ=", emissorCPFCNPJ},
        {"EMISSOR_NOME=", emissorNome},
        {"PLACA=", placa},
        {"TEL=", telefone},
        {"ENDERECO=", endereco},
        {"CMC7=", cmc7},
        {"BCO=", banco},
        {"AG=", agencia},
        {"CC=", conta},
        {"CHQ=", cheque},
        {"PORTADOR_CODPEMU=", QString::number(portadorCodPemu)},
        {"FORMAPG_CODPEMU=", QString::number(formaPgCodPemu)},
        {"DATA_DEPOSITO=", textoDataDeposito().left(10)},
        {"VALOR=", valor},
        {"NOME_PDV=", frmMain().NomeMaquina},
        {"GERENTE_AUTORIZACAO=", QString::number(gerenteAutorizador_)},
        {"PORTADOR_CPFCNPJ=", portador},
    };
    QString corpo;
    // A value never carries the item delimiter: it would end the item.
    for (const auto& [chave, v] : itens)
        corpo += DelimitadorItens + QLatin1String(chave) + QString(v).remove(DelimitadorItens).remove(DelimitadorCampos) +
                 DelimitadorItens;
    return corpo;
}

bool ConsultaCheque::julgue(HistoricoCheque& h) {
    bool aprovado = h.aprovado();
    QString abertoNoPDV;
    restricoes_ = h.restricoes.trimmed();
    if (controleAvancado_) {
        Valor saldo = h.saldoCompras;
        int32_t folhas = h.folhasPermitidas();
        if (h.ultimoCaixaImportado > 0) {
            const Valor portador = numeroDocumentoConsulta(portadorCPFCNPJ);
            int quantidade = 0;
            const Valor locais = servicos_.someChequesLocais(
                h.ultimoCaixaImportado, quantidade, portador.bruto() > 0 ? portador : numeroDocumentoConsulta(emissorCPFCNPJ));
            saldo -= locais;
            folhas -= quantidade;
            abertoNoPDV = ValorToTexto(locais.bruto() < 0 ? -locais : locais) + QStringLiteral(" (") + QString::number(quantidade) +
                          QStringLiteral(" docs)");
            if (saldo.bruto() <= 0 || folhas < 1) {
                aprovado = false;
                if (saldo.bruto() <= 0) acrescenteRestricao(restricoes_, QStringLiteral(" SEMLIM"));
                if (folhas < 1) acrescenteRestricao(restricoes_, QStringLiteral(" QDECH"));
            } else if (saldo < TextoToValor(valor)) {
                aprovado = false;
                acrescenteRestricao(restricoes_, QStringLiteral(" SEMLIM"));
            }
        } else if (folhas < 1) {
            acrescenteRestricao(restricoes_, QStringLiteral(" QDECH"));
        }
        restricoes_ = restricoes_.trimmed();
    }
    if (!aprovado && !restricoes_.isEmpty()) {
        restrito_ = true;
        botaoGerente_ = h.gerentePodeAutorizar && !temCodigoImpeditivo(restricoes_) && valorDaVenda_ &&
                        (portadorCodPemu > 0 || emissorCodPemu > 0);
        if (h.autorizadoGerente) aprovado = true;
    }
    if (servicos_.exibaHistorico) {
        HistoricoCheque mostrado = h;
        mostrado.restricoes = restricoes_;
        mostrado.restricao = h.restricao || !aprovado;
        servicos_.exibaHistorico(mostrado, controleAvancado_, abertoNoPDV);
    }
    return aprovado;
}

int ConsultaCheque::registre() {
    if (!registroHabilitado_ || painelCodigo_) return 0;
    if (vendedorCodPemu <= 0 || vendedorIndice <= 0) {
        MostreMensagem(QStringLiteral("Selecione um funcionário para continuar!"));
        return 0;
    }
    if (senha.isEmpty() || senha != senhaConferida_) {
        MostreMensagem(QStringLiteral("Senha de acesso inválida!"));
        return 0;
    }
    if (!CPFCNPJValido(emissorCPFCNPJ)) {
        MostreMensagem(QStringLiteral("CPF/CNPJ do emissor do cheque inválido!"));
        return 0;
    }
    if (emissorNome.trimmed().size() < 10) {
        MostreMensagem(QStringLiteral("Informe o nome completo do emissor do cheque!"));
        return 0;
    }
    for (const QString* n : {&banco, &agencia, &conta, &cheque})
        if (!SoDigitos(n->trimmed()) || TextoInteiroToValor(n->trimmed()).bruto() <= 0) {
            MostreMensagem(QStringLiteral("Informe um código de CMC-7 válido para consulta do cheque!"));
            return 0;
        }
    if (portadorCodPemu <= 0 || ReturnSoDigitos(portadorCPFCNPJ) == ReturnSoDigitos(emissorCPFCNPJ)) {
        portadorCPFCNPJ.clear(), portadorNome.clear(), portadorCodigoID.clear();
    }
    if (formaPgIndice <= 0) {
        MostreMensagem(QStringLiteral("Forma de pagamento inválida"));
        return 0;
    }
    if (TextoToValor(valor).bruto() <= 0) {
        MostreMensagem(QStringLiteral("Informe o valor a ser aprovado para pagamento com cheque."));
        return 0;
    }
    HistoricoCheque h;
    if (!servicos_.consulteHistorico(corpoRequisicao(), h)) return 0;
    if (!julgue(h)) return novaConsulta_ ? 0 : -1;
    resultado_ = JunteCamposDelimitados(
        DelimitadorCampos, {ReturnSoDigitos(emissorCPFCNPJ), banco, agencia, conta, cheque, valor, emissorNome, telefone,
                            endereco, QString::number(h.codigoConsulta), QString(), placa, QStringLiteral("0"), cmc7,
                            ReturnSoDigitos(portadorCPFCNPJ)});
    if (controleAvancado_ && novaConsulta_ && !valorDaVenda_)
        MostreInformacao(QStringLiteral("ATENÇÃO\r\rAnote o número da consulta: ") + QString::number(h.codigoConsulta) +
                         QStringLiteral(".\r\rInforme-o no fechamento do cupom para preenchimento automático dos dados "
                                        "consultados.\rIsto agilizará o processo de registro da venda."));
    if (gerenteAutorizador_ != 0) {
        EmitaBipe();
        return MostreDialogoMensagem(QStringLiteral("ATENÇÃO ") + vendedorNome,
                                     QStringLiteral("Deseja realmente AUTORIZAR o recebimento deste cheque,\rmesmo após "
                                                    "sua REPROVAÇÃO pela consulta?"),
                                     mtWarning, 0, mrNo, BotoesMensagem(mbYes) | mbNo) == mrYes
                   ? int(h.codigoConsulta)
                   : -1;
    }
    if (h.codigoConsulta <= 0) {
        // An approval without a number cannot be registered: only ESC leaves.
        registroHabilitado_ = false;
        return 0;
    }
    return int(h.codigoConsulta);
}

void ConsultaCheque::autorizacaoGerente() {
    if (!botaoGerente_) return;
    gerenteAutorizador_ = 0;
    gerenteAutorizador_ = servicos_.loginGerente(QStringLiteral("Gerente responsável pelo recebimento"));
}

Valor SomeChequesLocais(int32_t ultimoCaixa, int& quantidade, Valor documento) {
    quantidade = 0;
    Valor total;
    if (documento.bruto() <= 0 || !frmMain().BDServerConectado) return total;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL({QStringLiteral("select CUPOM_PGTO.FORMAPG_COD, CUPOM_PGTO.DADOS_ADICIONAIS"),
                  QStringLiteral("from CUPOM_MAIN inner join CUPOM_PGTO"),
                  QStringLiteral("on CUPOM_MAIN.INDEXFIELD = CUPOM_PGTO.INDEXFIELD_CUPOM_MAIN"),
                  QStringLiteral("where CUPOM_MAIN.COD_CAIXA > :IDX_CAIXA"),
                  QStringLiteral("and CUPOM_PGTO.DADOS_ADICIONAIS <> '' and CUPOM_PGTO.DADOS_ADICIONAIS is not null")});
    q->parametro(QStringLiteral("IDX_CAIXA"), ultimoCaixa);
    if (!BD().FB_OpenQuery(*q)) return total;
    QHash<int32_t, bool> formasCheque;
    for (; !q->eof(); q->proximo()) {
        const int32_t forma = q->campo(QStringLiteral("FORMAPG_COD")).inteiro();
        if (!formasCheque.contains(forma)) {
            RegFormaPagamento f;
            formasCheque[forma] = ReturnFormaPagamento_ByIndex(forma, f) && !f.leia<"DELETED">() &&
                                  (f.leia<"TIPO">() == 2 || f.leia<"TIPO">() == 3);
        }
        const QString dados = q->campo(QStringLiteral("DADOS_ADICIONAIS")).texto().trimmed();
        if (!formasCheque.value(forma) || !dados.startsWith(DelimitadorCampos)) continue;
        QStringList campos;
        SepareCamposMinimo(DelimitadorCampos, dados, campos, 15);
        if (TextoInteiroToValor(campos[0].trimmed()) == documento || TextoInteiroToValor(campos[14].trimmed()) == documento) {
            total += TextoToValor(campos[5].trimmed());
            ++quantidade;
        }
    }
    return total;
}

int32_t ConsulteComValorObrigatorio(const AberturaConsultaCheque& abertura, QString& resultado) {
    resultado.clear();
    if (abertura.valor.bruto() <= 0) {
        MostreErro(QStringLiteral("ATENÇÃO\r\rValor do cheque para relacionamento INVÁLIDO!"));
        return 0;
    }
    TfrmVendas_ConsultaCheque tela(abertura, LeiaOpcaoControleAvancadoCheques());
    const int r = operador().exibaModal(tela, QString::fromLatin1(TfrmVendas_ConsultaCheque::NomeForma));
    if (r > 0) resultado = tela.logica().resultado();
    return r;
}

int32_t ConsulteChequeLivre() {
    TfrmVendas_ConsultaCheque tela(AberturaConsultaCheque{}, LeiaOpcaoControleAvancadoCheques());
    return operador().exibaModal(tela, QString::fromLatin1(TfrmVendas_ConsultaCheque::NomeForma));
}
