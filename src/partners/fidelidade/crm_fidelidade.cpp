#include "partners/fidelidade/crm_fidelidade.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/campos.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/placa_email_ip.h"
#include "common/texto.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "coupon/fidelidade_cupom.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "common/operador.h"
#include "partners/fidelidade/envio_crm.h"
#include "partners/fidelidade/frmcrmfidelidade_venda.h"
#include "partners/http/post_http.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/perfil_acesso.h"
#include "registry/employees/senhas_funcionarios.h"
#include "registry/escolhas.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// The withdrawal's access option: a seller who may take money may register loyalty.
constexpr int16_t OpcaoAcessoSangria = 9;

void atencao(const QString& texto) { TfrmMyTimerDialog::MostreAtencao(texto); }


int32_t escolhaFuncionario() {
    return qMax(0, EscolhaFuncionario(QString()));
}

}  // namespace

QString NSUFidelidade(int32_t pdvID, const QString& identificador) {
    return IntToStrZeros(3, pdvID) + u'.' + identificador.mid(0, 7) + u'.' + identificador.mid(7, 7);
}

QString TextoTransacaoCRM(const DadosTransacaoCRM& d) {
    QStringList l = d.linhasCupom;
    l << QStringLiteral("REG01.NUMERO_CARTAO:") + d.cartao << QStringLiteral("REG01.PONTOS_TOTAL:") + d.pontos
      << QStringLiteral("REG01.CPF:") + d.cpf << QStringLiteral("REG01.CARTAO_AUX:") + d.cartaoAuxiliar
      << QStringLiteral("REG01.EMAIL:") + d.email;
    l << QStringLiteral("REG00.REDE_ID:") + QString::number(d.redeID) << QStringLiteral("REG00.PDV_ID:") + QString::number(d.pdvID)
      << QStringLiteral("REG00.NSU:") + d.nsu << QStringLiteral("REG00.TIPO_TRN:0")
      << QStringLiteral("REG00.VENDEDOR_PEMU:") + QString::number(d.vendedorPemu)
      << QStringLiteral("REG00.VENDEDOR_CPF:") + ReturnSoDigitos(d.vendedorCPF)
      << QStringLiteral("REG00.VENDEDOR_NOME:") + d.vendedorNome;
    QString texto;
    for (const QString& linha : std::as_const(l)) texto += QString(linha).replace(QChar(0xFE), u'|') + QStringLiteral("\r\n");
    return texto + QStringLiteral("MD5:") + MD5Texto(texto).toLower() + QStringLiteral("\r\n");
}

bool GraveCacheCRM(const ClienteCRM& c) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!q) return false;
    q->definaSQL({QStringLiteral("update or insert into CRM_CACHE"),
                  QStringLiteral("(CARTAO_ID, DATAHORA_ULT_CONS, NOME, CARTAO_AUXILIAR, CPFCNPJ, EMAIL)"),
                  QStringLiteral("values"),
                  QStringLiteral("(:CARTAO_ID, :DATAHORA_ULT_CONS, :NOME, :CARTAO_AUXILIAR, :CPFCNPJ, :EMAIL)"),
                  QStringLiteral("matching (CARTAO_ID)")});
    q->parametro(QStringLiteral("CARTAO_ID"), c.cartaoID);
    q->parametro(QStringLiteral("DATAHORA_ULT_CONS"),
                 DataHoraToSegundos(ReturnDataAtual(), ReturnHoraAtual()).parteInteira());
    q->parametro(QStringLiteral("NOME"), c.nome.left(40));
    q->parametro(QStringLiteral("CARTAO_AUXILIAR"), c.cartao.left(20));
    q->parametro(QStringLiteral("CPFCNPJ"), c.cpfCnpj.parteInteira());
    q->parametro(QStringLiteral("EMAIL"), c.email.left(80));
    if (!BD().FB_EXECSQLPROTECTED_Query(*q, *t)) return false;
    for (qsizetype i = 0; i < c.biometrias.size() && i < c.identificacoes.size(); ++i) {
        ConsultaPtr b;
        TransacaoPtr tb;
        BD().FB_CriarQueryServer(b, tb);
        if (!b) break;
        b->definaSQL({QStringLiteral("update or insert into CRM_CACHE_CARTBIO"),
                      QStringLiteral("(CARTAO_ID, IDENTIFICACAO, BIOMETRIA)"), QStringLiteral("values"),
                      QStringLiteral("(:CARTAO_ID, :IDENTIFICACAO, :BIOMETRIA)"),
                      QStringLiteral("matching (CARTAO_ID, IDENTIFICACAO)")});
        b->parametro(QStringLiteral("CARTAO_ID"), c.cartaoID);
        b->parametro(QStringLiteral("IDENTIFICACAO"), c.identificacoes[i].left(20));
        b->parametro(QStringLiteral("BIOMETRIA"), c.biometrias[i].left(2024));
        BD().FB_EXECSQLPROTECTED_Query(*b, *tb);
    }
    return true;
}

bool BusqueCacheCRM(ClienteCRM& c) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!q) return false;
    struct Chave {
        bool usar;
        const char* condicao;
        const char* nome;
        ValorSQL valor;
    };
    const Chave chaves[] = {
        {c.cartaoID > 0, "where CARTAO_ID = :CARTAO_ID", "CARTAO_ID", c.cartaoID},
        {c.cpfCnpj.parteInteira() > 0, "where CPFCNPJ = :CPFCNPJ", "CPFCNPJ", c.cpfCnpj.parteInteira()},
        {!c.cartao.trimmed().isEmpty(), "where CARTAO_AUXILIAR = :CARTAO_AUXILIAR", "CARTAO_AUXILIAR", c.cartao.trimmed()},
        {!c.email.trimmed().isEmpty(), "where EMAIL = :EMAIL", "EMAIL", c.email.trimmed()},
    };
    bool achou = false;
    for (const Chave& k : chaves) {
        if (!k.usar) continue;
        q->feche();
        q->definaSQL({QStringLiteral("select * from CRM_CACHE"), QString::fromLatin1(k.condicao)});
        q->parametro(QString::fromLatin1(k.nome), k.valor);
        if (!q->abra() || q->eof()) continue;
        c.cartaoID = q->campo(QStringLiteral("CARTAO_ID")).inteiro();
        c.cpfCnpj = Valor::deInteiro(q->campo(QStringLiteral("CPFCNPJ")).inteiro64());
        c.nome = q->campo(QStringLiteral("NOME")).texto().trimmed();
        c.email = q->campo(QStringLiteral("EMAIL")).texto().trimmed();
        c.cartao = q->campo(QStringLiteral("CARTAO_AUXILIAR")).texto().trimmed();
        achou = true;
        break;
    }
    q->feche();
    if (!achou) {
        t->confirme();
        return false;
    }
    c.biometrias.clear();
    c.identificacoes.clear();
    q->definaSQL(QStringLiteral("select * from CRM_CACHE_CARTBIO where CARTAO_ID = :CARTAO_ID"));
    q->parametro(QStringLiteral("CARTAO_ID"), c.cartaoID);
    if (q->abra())
        for (; !q->eof(); q->proximo()) {
            c.identificacoes << q->campo(QStringLiteral("IDENTIFICACAO")).texto().trimmed();
            c.biometrias << q->campo(QStringLiteral("BIOMETRIA")).texto();
        }
    q->feche();
    t->confirme();
    return true;
}

void TelaCRMFidelidade::inicie(const QStringList& linhasCupom, Valor pontosVenda, const QString& cartaoBomba) {
    const RedeFidelidade& r = redeFidelidade();
    titulo = QStringLiteral("Rede ID: %1   PDV ID: %2").arg(r.RedeID).arg(r.PDVID);
    nsu = NSUFidelidade(r.PDVID, GereIdentificadorDataHora(ReturnDataAtual(), ReturnHoraAtual()));
    linhasCupom_ = linhasCupom;
    pontos = ValorToTextoMilhar(1, pontosVenda);
    if (!cartaoBomba.trimmed().isEmpty()) {
        cartao = cartaoBomba.trimmed();
        cartaoSomenteLeitura = true;
        frmMain().CartaoFidelidade = cartao;
        cartaoBomba_ = true;
    }
}

void TelaCRMFidelidade::limpeVendedor() {
    vendedorCodigo.clear();
    vendedorNome.clear();
    senha.clear();
    vendedorPemu_ = vendedorIndice_ = 0;
    vendedorCPF_.clear();
    foco = Campo::VendedorCodigo;
}

bool TelaCRMFidelidade::assumaVendedor(int32_t indice) {
    RegFuncionario f;
    if (!ReturnFuncionario_ByIndex(f, indice)) {
        atencao(QStringLiteral("Erro ao ler informações do funcionário digitado!"));
        limpeVendedor();
        return false;
    }
    if (!VerifiqueAcessoFuncionario(OpcaoAcessoSangria, indice)) {
        limpeVendedor();
        return false;
    }
    const int32_t aferidor = frmMain().Config.FuncionarioAfericao;
    if (aferidor > 0 && aferidor == f.leia<"CODIGO">()) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("ATENÇÃO\r\rAcesso NÃO autorizado para usuário definido como aferidor."));
        limpeVendedor();
        return false;
    }
    vendedorCodigo = IntToStrZeros(3, f.leia<"CODIGO">());
    vendedorNome = f.leia<"NOME">().trimmed();
    vendedorPemu_ = f.leia<"CODIGOPEMU">();
    vendedorIndice_ = indice;
    vendedorCPF_ = FormateCPFCNPJInt64(ReturnCPFFuncionario(indice));
    foco = Campo::VendedorSenha;
    return true;
}

void TelaCRMFidelidade::VendedorCodigoExit() {
    vendedorNome.clear();
    if (vendedorCodigo.trimmed().isEmpty()) {
        const int32_t indice = escolhaFuncionario();
        if (indice <= 0) return limpeVendedor();
        assumaVendedor(indice);
        return;
    }
    int32_t indice = ReturnIndexFuncionario_ByCodigo(TextoToInteiro(vendedorCodigo));
    if (indice <= 0) {
        indice = escolhaFuncionario();
        if (indice <= 0) return limpeVendedor();
    }
    assumaVendedor(indice);
}

void TelaCRMFidelidade::CPFExit() {
    cpf = ReturnSoDigitos(cpf);
    if (cpf.isEmpty()) return;
    if (cpf.size() != 11) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Informe os 11 dígitos do CPF do cliente!"));
        cpf.clear();
        return;
    }
    if (!CPFCNPJValido(cpf)) {
        atencao(QStringLiteral("CPF informado é inválido! Certifique-se que digitou-o corretamente!"));
        cpf.clear();
        foco = Campo::CPF;
        return;
    }
    cpf = FormateCPFCNPJ(cpf);
}

void TelaCRMFidelidade::CartaoExit() {
    if (!cartao.trimmed().isEmpty() && cartao.trimmed().size() < 12) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Número de cartão inválido (tamanho mínimo = 12 dígitos)."));
        cartao.clear();
    }
}

void TelaCRMFidelidade::EmailExit() {
    if (!email.trimmed().isEmpty() && !EmailValido(email.trimmed())) {
        atencao(QStringLiteral("Endereço de email inválido! Certifique-se que digitou=o corretamente!"));
        email.clear();
        foco = Campo::Email;
    }
}

void TelaCRMFidelidade::digiteCliente() { saldo.clear(); }

void TelaCRMFidelidade::digiteVendedor() {
    vendedorNome.clear();
    vendedorCPF_.clear();
    senha.clear();
    saldo.clear();
}

bool TelaCRMFidelidade::ConsulteClienteCRM(const QString& tipo, const QString& valorTipo) {
    QString resposta;
    const bool respondeu = HTMLPost(redeFidelidade().EnderecoRede + QStringLiteral("&ACTION=CMD_GETSALDO_CLIENTE"),
                                    QStringLiteral("10"), QStringLiteral("20"), 0, 0, tipo + u'=' + valorTipo, resposta);
    QStringList r = LinhasRespostaHTTP(resposta);
    if (!respondeu || r.isEmpty() || r.first().trimmed().isEmpty()) {
        MostreMensagem(QStringLiteral("Não houve resposta do servidor para esta requisição! Por favor, tente novamente!"));
        return false;
    }
    if (ValorRespostaHTTP(r, "RESULT=").compare(QLatin1String("OK"), Qt::CaseInsensitive) != 0) return false;
    clienteID_ = ValorRespostaHTTP(r, "CLIENTE_ID=").toInt();
    cartaoID_ = ValorRespostaHTTP(r, "CARTAO_ID=").toInt();
    if (clienteID_ < 1 || cartaoID_ < 1) {
        atencao(QStringLiteral("ATENÇÃO\r\rNenhum cliente cadastrado no programa de fidelidade foi encontrado!"));
        return false;
    }
    // The record must be the customer asked for: another one's name, CPF and balance are no answer.
    const bool pedido = tipo == QLatin1String("CPF")
                            ? !ReturnSoDigitos(valorTipo).isEmpty() && ReturnSoDigitos(ValorRespostaHTTP(r, "CARTAO_CPF=")) == ReturnSoDigitos(valorTipo)
                        : tipo == QLatin1String("ID_AUXILIAR")
                            ? ValorRespostaHTTP(r, "CARTAO_AUXILIAR=").trimmed() == valorTipo.trimmed()
                            : ValorRespostaHTTP(r, "CARTAO_EMAIL=").trimmed().compare(valorTipo.trimmed(), Qt::CaseInsensitive) == 0;
    if (!pedido) {
        clienteID_ = cartaoID_ = 0;
        MostreMensagem(QStringLiteral("O servidor do programa de fidelidade respondeu com outro cliente! Por favor, tente novamente!"));
        return false;
    }
    ClienteCRM c;
    c.cartaoID = cartaoID_;
    c.nome = ValorRespostaHTTP(r, "CARTAO_NOME=");
    c.cartao = ValorRespostaHTTP(r, "CARTAO_AUXILIAR=");
    c.email = ValorRespostaHTTP(r, "CARTAO_EMAIL=");
    c.cpfCnpj = TextoInteiroToValor(ReturnSoDigitos(ValorRespostaHTTP(r, "CARTAO_CPF=")));
    for (const QString& l : std::as_const(r)) {
        if (!l.startsWith(QLatin1String("BIO_"))) continue;
        QStringList campos;
        SepareCamposMinimo(u'|', l.mid(l.indexOf(u'=') + 1), campos, 2);
        c.identificacoes << campos[0];
        c.biometrias << campos[1];
    }
    GraveCacheCRM(c);
    email = c.email;
    nomeCliente = c.nome;
    cpf = ValorRespostaHTTP(r, "CARTAO_CPF=");
    saldo = ValorToTextoMilhar(1, TextoToValor(ValorRespostaHTTP(r, "SALDO=").replace(u'.', u',')));
    return true;
}

bool TelaCRMFidelidade::Consulte() {
    if (!botoesHabilitados) return false;
    botoesHabilitados = false;
    const auto volte = [this](Campo campo) {
        botoesHabilitados = true;
        foco = campo;
        return false;
    };
    if (vendedorPemu_ < 1) {
        atencao(QStringLiteral("ATENÇÃO\r\rIdentifique-se, informando seu código e senha, ANTES de avançar!"));
        return volte(Campo::VendedorCodigo);
    }
    if (!CPFCNPJValido(ReturnSoDigitos(vendedorCPF_))) {
        atencao(QStringLiteral("ATENÇÃO\r\rInformação de CPF NÃO foi encontrada no cadastro do(a) vendedor(a)! Por favor, "
                               "informe um outro código para prosseguir."));
        return volte(Campo::VendedorCodigo);
    }
    if (!ConfiraSenhaFuncionario(vendedorIndice_, senha)) {
        atencao(QStringLiteral("ATENÇÃO\r\rSenha do(a) vendedor(a) INVÁLIDA! Tente novamente!"));
        return volte(Campo::VendedorSenha);
    }
    cpf = cpf.trimmed();
    cartao = cartao.trimmed();
    email = email.trimmed();
    if (cartao.size() < 12) cartao.clear();
    QString tipo, valorTipo;
    if (!cpf.isEmpty()) {
        if (!CPFCNPJValido(ReturnSoDigitos(cpf))) {
            atencao(QStringLiteral("ATENÇÃO\r\rCPF informado é INVÁLIDO!"));
            return volte(Campo::CPF);
        }
        tipo = QStringLiteral("CPF");
        valorTipo = cpf;
        if (!cartaoBomba_) cartao.clear();
        email.clear();
    } else if (!cartao.isEmpty()) {
        tipo = QStringLiteral("ID_AUXILIAR");
        valorTipo = cartao;
        email.clear();
    } else if (!email.isEmpty()) {
        if (!EmailValido(email)) {
            atencao(QStringLiteral("ATENÇÃO\r\rEMAIL informado é INVÁLIDO!"));
            return volte(Campo::Email);
        }
        tipo = QStringLiteral("EMAIL");
        valorTipo = email;
    } else {
        atencao(QStringLiteral("ATENÇÃO\r\rInforme algum dado para identificação do cliente"));
        return volte(Campo::CPF);
    }
    espera = QStringLiteral("Localizando cliente, aguarde...");
    if (!ConsulteClienteCRM(tipo, valorTipo)) saldo = QStringLiteral("OFF-LINE");
    ClienteCRM c;
    c.cpfCnpj = TextoInteiroToValor(ReturnSoDigitos(cpf));
    c.cartao = cartao;
    c.email = email;
    if (BusqueCacheCRM(c)) {
        cpf = c.cpfCnpj.parteInteira() > 0 ? FormateCPFCNPJInt64(c.cpfCnpj) : QString();
        nomeCliente = c.nome;
        cartao = c.cartao;
        email = c.email;
    }
    espera.clear();
    if (!c.biometrias.isEmpty()) {
        for (;;) {
            TfrmMyTimerDialog::MostreAtencao(QStringLiteral("ATENÇÃO,\r\rPeça para o(a) Sr(a) \"") + nomeCliente +
                                             QStringLiteral("\" identificar-se biometricamente.\r\rOK para abrir a tela "
                                                            "de captura biométrica"));
            if (IdentifiqueDigital(c.biometrias)) break;
            if (TfrmMyTimerDialog::MostreDialogo(
                    QStringLiteral("Biometrias não conferem"),
                    QStringLiteral("A identificação biométrica capturada NÃO confere com a cadastrada para o cliente!\r"
                                   "Por favor, verifique se o cliente está posicionando o dedo corretamente no leitor!\r\r"
                                   "Tentar novamente?"),
                    bdSim | bdNao, mrYes, 0, 0, 0) != mrYes)
                return volte(Campo::CPF);
        }
    }
    if (TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO"), QStringLiteral("Confirma lançamento?"), bdSim | bdNao,
                                         mrNo, 0, 0, 0) != mrYes)
        return volte(Campo::CPF);
    if (!registre()) return volte(Campo::CPF);
    registrado_ = fechado_ = true;
    return true;
}

bool TelaCRMFidelidade::registre() {
    const RedeFidelidade& r = redeFidelidade();
    DadosTransacaoCRM d;
    d.linhasCupom = linhasCupom_;
    d.cartao = frmMain().CartaoFidelidade;
    d.pontos = pontos;
    d.cpf = cpf;
    d.cartaoAuxiliar = cartao;
    d.email = email;
    d.redeID = r.RedeID;
    d.pdvID = r.PDVID;
    d.nsu = nsu;
    d.vendedorPemu = vendedorPemu_;
    d.vendedorCPF = vendedorCPF_;
    d.vendedorNome = vendedorNome;
    const int32_t indice = BD().FB_ProximoGenIDServidor(QStringLiteral("GEN_CRMTRN_MAIN"));
    if (indice <= 0) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!q) return false;
    q->definaSQL({QStringLiteral("insert into CRMTRN_MAIN"), QStringLiteral("(INDEXFIELD, DATAHORA_CRIACAO, DATAHORA_POST, NSU, TRN_DATA)"),
                  QStringLiteral("values"), QStringLiteral("(:INDEXFIELD, :DATAHORA_CRIACAO, :DATAHORA_POST, :NSU, :TRN_DATA)")});
    q->parametro(QStringLiteral("INDEXFIELD"), indice);
    q->parametro(QStringLiteral("DATAHORA_CRIACAO"), DataHoraToSegundos(ReturnDataAtual(), ReturnHoraAtual()).parteInteira());
    q->parametro(QStringLiteral("DATAHORA_POST"), int64_t(0));
    q->parametro(QStringLiteral("NSU"), nsu);
    q->parametro(QStringLiteral("TRN_DATA"), TextoTransacaoCRM(d));
    if (!BD().FB_EXECSQLPROTECTED_Query(*q, *t)) return false;
    TfrmMyTimerDialog::MostreDialogo(QStringLiteral("Transação efetivada"),
                                     QStringLiteral("Transação ") + nsu + QStringLiteral(" registrada COM sucesso!"), bdOk,
                                     mrOk, 0, 0, 0);
    return true;
}

bool TelaCRMFidelidade::Retorne() {
    if (!botoesHabilitados) return false;
    fechado_ = true;
    return true;
}

bool IdentifiqueDigital(const QStringList& modelos) {
    const QString pasta = caminho(frmMain().PastaDados, QStringLiteral("LEITOR_BIOMETRICO_SIMULADO"));
    if (QFile::exists(caminho(pasta, QStringLiteral("FALHA.TXT")))) return false;
    QStringList dedo;
    if (!LeiaArquivoExternoRelatando(caminho(pasta, QStringLiteral("DEDO.TXT")), dedo) || dedo.isEmpty()) return false;
    return modelos.contains(dedo.first().trimmed());
}

bool IdentifiqueClienteCRM(int32_t chaveCupom, QStringList& linhas, int, const QString& cartaoBomba) {
    linhas.clear();
    const EstadoMain& m = frmMain();
    if (QFile::exists(encontreArquivo(m.PastaDados, QStringLiteral("FIDELIDADE.OFF"))) ||
        QFile::exists(encontreArquivo(m.PastaPrograma, QStringLiteral("FIDELIDADE.OFF"))))
        return false;
    QStringList cupom;
    const Valor pontos = ReturnDadosCupomFidelidade(chaveCupom, cupom);
    if (pontos.bruto() <= 0) return false;
    TelaCRMFidelidade logica;
    logica.inicie(cupom, pontos, cartaoBomba);
    TfrmCRMFidelidade_Venda tela(logica);
    operador().exibaModal(tela, QLatin1String(TfrmCRMFidelidade_Venda::Nome));
    // The queue is posted in the background whatever the operator chose.
    DispareEnvioCRM();
    return logica.registrado();
}
