#include "customers/frota/requisicoes_frota.h"

#include "cash/caixas.h"
#include "cash/servicos_caixa.h"
#include "cash/turnos.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/config_ini.h"
#include "common/dialogs/frmdroplist_padrao.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/placa_email_ip.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "customers/opcoes/opcoes_clientes_retaguarda.h"
#include "registry/clientes/clientes.h"
#include "data/records/layouts_caixas.h"
#include "server/links/comm.h"
#include "server/links/retaguarda/frota_retaguarda.h"

#include <QDir>
#include <QFile>

namespace {

const QChar SepFrota{u'\u00FE'};

QString textoFrota(const char* t) { return QString::fromUtf8(t); }

QString valorFrota(Valor v) { return ValorToTexto(v); }

// The list rows: fields wrapped in sep, as many as there are.
QStringList camposFrota(const QString& linha, QChar sep) {
    QStringList c;
    SepareCampos(sep, linha, c);
    return c;
}

QString documentoFormatadoFrota(const QString& digitos) {
    return digitos.trimmed().isEmpty() ? QString() : FormateCPFCNPJInt64(DocumentoDeTexto(digitos));
}

QString linhaListaFrota(const QStringList& campos) {
    QString r;
    for (const QString& c : campos) r += SepFrota + c + SepFrota;
    return r;
}

}  // namespace

QString ChaveFrota(const QStringList& linhas, const QString& chave) {
    const QString prefixo = chave + u'=';
    for (const QString& l : linhas) {
        const QString t = l.trimmed();
        if (t.startsWith(prefixo, Qt::CaseInsensitive)) return t.mid(prefixo.size());
    }
    return {};
}

void DefinaChaveFrota(QStringList& linhas, const QString& chave, const QString& valor) {
    const QString prefixo = chave + u'=';
    for (QString& l : linhas)
        if (l.startsWith(prefixo)) {
            l = prefixo + valor;
            return;
        }
    linhas << prefixo + valor;
}

bool ChaveFrotaSim(const QStringList& linhas, const QString& chave) { return ChaveFrota(linhas, chave).trimmed().toUpper() == u"T"; }

Valor ValorChaveFrota(const QStringList& linhas, const QString& chave) { return TextoToValor(ChaveFrota(linhas, chave)); }

QString MonteRequisicaoFrota(const QStringList& campos, bool ultimoSemSeparador) {
    QString texto = frmMain().VersaoSistema + SepFrota;
    for (int i = 0; i < campos.size(); ++i) {
        texto += campos[i];
        if (!(ultimoSemSeparador && i == campos.size() - 1)) texto += SepFrota;
    }
    return texto + SepFrota + ReturnCodigoVerificador(texto, 2);
}

RequisicoesFrota::RequisicoesFrota(TCOMM& comm, int32_t turno) : comm_(comm), turno_(turno) {}

bool RequisicoesFrota::ligadas() { return opcoesContaCorrente().NovaContaCorrente; }

bool ServidorFrotaSimulado() {
    QStringList config;
    return CarregueConfigINI(config) &&
           LeiaINI(QStringLiteral("Conta Corrente - Configuracoes"), QStringLiteral("Servidor"), config) == u"SIMULADOR";
}

QString PastaFrotaSimulada() { return caminho(frmMain().PastaDados, QStringLiteral("RETAGUARDA_SIMULADA/FROTA")); }

bool RequisicoesFrota::envie(const char* tipo, const QString& texto, QStringList& linhas) {
    linhas.clear();
    const auto semResposta = [] {
        TfrmMyTimerDialog::MostreDialogo(textoFrota("ATENÇÃO"),
                                         textoFrota("Não houve resposta do servidor para a solicitação! Verifique as configurações, "
                                                    "conexões de rede, se o módulo PEMUGAS SERVER está ativo e tente novamente!"),
                                         bdOk, mrOk, 0, 0, 0);
        return false;
    };
    if (ServidorFrotaSimulado()) {
        FrotaRetaguarda livro(PastaFrotaSimulada());
        if (livro.atenda(QString::fromLatin1(tipo), texto, linhas) && !linhas.isEmpty()) return true;
        linhas.clear();
        return semResposta();
    }
    const EstadoMain& e = frmMain();
    const QDateTime agora = relogio().agora();
    const QString requisicao =
        caminho(e.PastaTemp, GereIdentificadorDataHora(agora.toString(QStringLiteral("dd/MM/yyyy")),
                                                       agora.toString(QStringLiteral("HH:mm:ss"))) +
                                 QStringLiteral(".TMP"));
    QString resp, resposta;
    // Whatever the outcome, neither file stays.
    struct Apague {
        const QString& a;
        QString& b;
        ~Apague() {
            QFile::remove(a);
            if (!b.isEmpty()) QFile::remove(b);
        }
    } apague{requisicao, resposta};
    QDir().mkpath(e.PastaTemp);
    // The file holds the request text and nothing after it.
    QFile arquivo(requisicao);
    const bool gravado = arquivo.open(QIODevice::WriteOnly) && arquivo.write(Codec::paraWin1252(texto)) == Codec::paraWin1252(texto).size();
    arquivo.close();
    const bool ok = gravado &&
              comm_.COMM_SendREQ(QString::fromLatin1(tipo), QString(), requisicao, limiteSegundos, resp, resposta);
    if (!ok || resposta.isEmpty() || !QFile::exists(resposta)) return semResposta();
    if (!CarregueArquivoTexto(resposta, linhas) || linhas.isEmpty()) {
        linhas.clear();
        MostreErro(textoFrota("Erro ao ler arquivo de respostas do servidor/COMM em \"") + resposta + QStringLiteral("\"!"));
        return false;
    }
    return true;
}

bool RequisicoesFrota::ConsulteAssociadoFrota(const QString& identificacao, QStringList& resposta, QString& recusa,
                                              bool mostreRecusa, QString* escolhido) {
    resposta.clear();
    recusa.clear();
    if (escolhido) escolhido->clear();
    if (!ligadas()) return true;
    QStringList linhas;
    if (!envie(ReqFrotaAssociado, MonteRequisicaoFrota({QString::number(frmMain().NumeroPDV), QString::number(turno_), identificacao}, true),
               linhas))
        return false;
    if (linhas.first().trimmed() != u"*OK*") {
        recusa = linhas.join(QStringLiteral("\r"));
        if (mostreRecusa) MostreErro(QStringLiteral("(RESPOSTA DO SERVIDOR)\r\r") + recusa);
        return false;
    }
    if (linhas.size() > 3 && linhas[1].trimmed() == u"*LISTA_ASSOCIADOS*") {
        QStringList itens;
        for (int i = 2; i < linhas.size(); ++i) {
            QStringList c = camposFrota(linhas[i], SepFrota);
            while (c.size() < 7) c << QString();
            if (c[2].trimmed().isEmpty()) continue;
            itens << linhaListaFrota({c[2], documentoFormatadoFrota(c[6]), c[3], c[4], c[5]});
        }
        QString escolha;
        TfrmDropList_Padrao::SelecioneItem(textoFrota("Associados(as) vinculados(as) ao cliente"),
                                           {textoFrota("Associado(a)"), textoFrota("CPF/CNPJ"), textoFrota("Identificação"),
                                            textoFrota("Placa"), textoFrota("Descrição do veículo")},
                                           {}, {QString(), QStringLiteral("SILVER"), QStringLiteral("YELLOW"), QStringLiteral("SILVER"), QStringLiteral("SILVER")},
                                           {QStringLiteral("30"), QStringLiteral("18"), QStringLiteral("17"), QStringLiteral("10"), QStringLiteral("15")},
                                           itens, 5, 2, escolha);
        if (escolhido) *escolhido = escolha;
        return false;
    }
    resposta = linhas.mid(1);
    return true;
}

bool RequisicoesFrota::ConsulteClientesPorPlaca(const QString& placa, QStringList& resposta, ClientePlacaFrota* escolha) {
    resposta.clear();
    if (escolha) *escolha = ClientePlacaFrota();
    if (!ligadas()) return true;
    QStringList linhas;
    if (!envie(ReqFrotaClientesPlaca, MonteRequisicaoFrota({QString::number(frmMain().NumeroPDV), QString::number(turno_), placa}, true),
               linhas))
        return false;
    if (linhas.first().trimmed() != u"*OK*") {
        TfrmMyTimerDialog::MostreDialogo(textoFrota("ATENÇÃO"), linhas.join(QStringLiteral("\r")), bdOk, mrOk, 0, 0, 0);
        return false;
    }
    if (!(linhas.size() > 3 && linhas[1].trimmed() == u"*LISTA_CLIENTES*")) {
        resposta = linhas.mid(1);
        return true;
    }
    QList<QStringList> clientes;
    QStringList itens;
    for (int i = 2; i < linhas.size(); ++i) {
        QStringList c = camposFrota(linhas[i], SepFrota);
        while (c.size() < 6) c << QString();
        if (c[1].toInt() <= 0) continue;
        clientes << c;
        itens << linhaListaFrota({c[0], documentoFormatadoFrota(c[3]), c[4], c[2]});
    }
    QString codigo;
    TfrmDropList_Padrao::SelecioneItem(textoFrota("Clientes com a placa pesquisada vinculada a eles."),
                                       {QStringLiteral("Nome"), textoFrota("CPF/CNPJ"), textoFrota("Inscrição Estadual"), textoFrota("Código")},
                                       {}, {QString(), QStringLiteral("SILVER"), QStringLiteral("SILVER"), QStringLiteral("YELLOW")},
                                       {QStringLiteral("50"), QStringLiteral("18"), QStringLiteral("17"), QStringLiteral("20")}, itens,
                                       4, 3, codigo);
    if (codigo.isEmpty() || !escolha) return false;
    for (const QStringList& c : std::as_const(clientes)) {
        if (c[2] != codigo) continue;
        escolha->indice = c[1].toInt();
        escolha->codigoPemu = c[2].toInt();
        escolha->nome = c[0];
        escolha->documento = c[3];
        escolha->ie = c[4];
        // The customer's associates without a plate of their own may be chosen next.
        QStringList associados = camposFrota(c[5], QChar(u'\u00FD')), semPlaca;
        if (associados.isEmpty() || associados.first().trimmed().isEmpty()) break;
        for (const QString& a : std::as_const(associados)) {
            QStringList f = camposFrota(a, QChar(u'\u00FC'));
            while (f.size() < 5) f << QString();
            if (!PlacaValida(f[2])) semPlaca << linhaListaFrota({f[0], documentoFormatadoFrota(f[4]), f[1], f[2], f[3]});
        }
        if (semPlaca.isEmpty()) break;
        TfrmDropList_Padrao::SelecioneItem(textoFrota("Associados(as) SEM PLACA cadastrada, vinculados(as) ao cliente"),
                                           {textoFrota("Associado(a)"), textoFrota("CPF/CNPJ"), textoFrota("Identificação"),
                                            textoFrota("Placa"), textoFrota("Descrição do veículo")},
                                           {}, {QString(), QStringLiteral("SILVER"), QStringLiteral("YELLOW"), QStringLiteral("SILVER"), QStringLiteral("SILVER")},
                                           {QStringLiteral("30"), QStringLiteral("18"), QStringLiteral("17"), QStringLiteral("10"), QStringLiteral("15")},
                                           semPlaca, 5, 2, escolha->associado);
        break;
    }
    return false;
}

bool RequisicoesFrota::RegistreValeClienteFrota(const VendaFrota& venda, QStringList& resposta, Valor valor) {
    resposta.clear();
    if (!ligadas()) return true;
    if (!venda.telaAberta) {
        MostreErro(textoFrota("Tela de vendas fechada! Transação NÃO pode ser efetuada!"));
        return false;
    }
    if (venda.associado <= 0) {
        MostreErro(textoFrota("Nenhum associado foi selecionado! Transação NÃO será efetuada!"));
        return false;
    }
    if (venda.dadosFrota.isEmpty() || ChaveFrota(venda.dadosFrota, QStringLiteral("CC_ASSOCIADO.INDEXFIELD")).toInt() <= 0) {
        MostreErro(textoFrota("Registro LOCAL dos dados do associado NÃO encontrado! Transação NÃo será efetuada!"));
        return false;
    }
    int32_t caixaPemu = 0, responsavelPemu = 0;
    RegCaixaTotal t;
    if (LeiaCaixaTotal(venda.turno, t)) {
        RegCaixa caixa;
        if (LeiaRegCaixa(t.leia<"CAIXA">(), caixa)) caixaPemu = caixa.leia<"CODIGOPEMU">();
        FuncionarioCaixa f;
        if (cadastrosCaixa().funcionarioPorIndice(t.leia<"RESPONSAVEL">(), f)) responsavelPemu = f.CodigoPemu;
    }
    const int32_t responsavelVenda = ChaveFrota(venda.dadosFrota, QStringLiteral("VENDA.RESPONSAVEL_CODIGOPEMU")).toInt();
    QStringList linhas;
    if (!envie(ReqFrotaValeCliente,
               MonteRequisicaoFrota({QString::number(frmMain().NumeroPDV), QString::number(venda.turno), QString::number(caixaPemu),
                                     QString::number(responsavelPemu),
                                     QString::number(responsavelVenda > 0 ? responsavelVenda : responsavelPemu),
                                     QString::number(venda.numeroDocumento), valorFrota(valor),
                                     ChaveFrota(venda.dadosFrota, QStringLiteral("CC_ASSOCIADO.INDEXFIELD")), venda.placa,
                                     QString::number(venda.km), ChaveFrota(venda.dadosFrota, QStringLiteral("VENDA.NUMERO_REQUISICAO"))},
                                    false),
               linhas))
        return false;
    if (linhas.first().trimmed() != u"*OK*") {
        MostreErro(QStringLiteral("(RESPOSTA DO SERVIDOR)\r\r") + linhas.join(QStringLiteral("\r")));
        return false;
    }
    resposta = linhas.mid(1);
    return true;
}

bool RequisicoesFrota::RegistreSaqueFrota(const QStringList& associado, int32_t responsavelPemu, QStringList& resposta,
                                          Valor valor, const QString& placa, int32_t km) {
    resposta.clear();
    const QString codigo = ChaveFrota(associado, QStringLiteral("CC_CLIENTE.PEMUGAS_CLIENTE_CODIGOBARRAS"));
    RegCliente cliente;
    if (!ReturnCliente_ByCodigo(cliente, TextoToValor(codigo))) {
        MostreErro(textoFrota("NÃO foi possível ler informações do cliente código \"") + codigo +
                   textoFrota("\" para lançamento de seu saque na conta corrente! Se o problema persistir, entre em contato com "
                              "a Pemu Sistemas para análise de sua base de dados!"));
        return false;
    }
    if (QString::number(cliente.leia<"CODIGOPEMU">()) != ChaveFrota(associado, QStringLiteral("CC_CLIENTE.PEMUGAS_CLIENTE_INDEXFIELD")).trimmed()) {
        MostreErro(textoFrota("Erro de leitura nas informações do cliente código \"") + codigo +
                   textoFrota("\" para lançamento de seu saque na conta corrente! Se o problema persistir, entre em contato com "
                              "a Pemu Sistemas para análise de sua base de dados!"));
        return false;
    }
    int32_t caixa = 0;
    QString abertura;
    RegCaixaTotal t;
    if (LeiaCaixaTotal(turno_, t)) {
        caixa = t.leia<"CAIXA">();
        abertura = t.leia<"DATA_ABERTURA">();
    }
    const QString placaEnviada = placa.trimmed() == u"-" ? QString() : placa;
    QStringList linhas;
    if (!envie(ReqFrotaSaque,
               MonteRequisicaoFrota({QString::number(frmMain().NumeroPDV), QString::number(turno_), QString::number(caixa), abertura,
                                     QString::number(responsavelPemu), QString::number(TextoToValor(codigo).parteInteira()),
                                     QString::number(cliente.leia<"CODIGOPEMU">()),
                                     ChaveFrota(associado, QStringLiteral("CC_ASSOCIADO.INDEXFIELD")), valorFrota(valor),
                                     QString::number(TextoToValor(ChaveFrota(associado, QStringLiteral("CONSULTA.CODIGO"))).parteInteira()),
                                     placaEnviada, QString::number(km)},
                                    false),
               linhas))
        return false;
    if (linhas.first().trimmed() != u"*OK*") {
        MostreErro(QStringLiteral("(RESPOSTA DO SERVIDOR)\r\r") + linhas.join(QStringLiteral("\r")));
        return false;
    }
    resposta = linhas.mid(1);
    return true;
}
