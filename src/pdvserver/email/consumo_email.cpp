#include "pdvserver/email/consumo_email.h"

#include "common/calendario.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/valores.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "dfe/fila/comprovante_dfe.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/nfce/danfe_nfce.h"
#include "dfe/nfe/danfe_nfe.h"
#include "dfe/sat/extrato_sat.h"
#include "pdvserver/email/cliente_smtp.h"
#include "pdvserver/email/fila_email.h"
#include "registry/formas/formas_pagamento.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

constexpr int Colunas = 48;

// One coupon as the pass reads it.
struct CupomEmail {
    int32_t chave = 0, coo = 0, ccf = 0, data = 0, hora = 0, codigoPemu = 0, consumidor = 0, odometro = 0, associado = 0;
    bool cancelado = false;
    QString nome, documento, placa, ie, serie, chaveAcesso, xmlPedido, xmlRetorno;
    int modelo = -1, tipoEmissao = 1;
    bool temDFe = false;
    Valor total;
};

struct ItemEmail {
    int numero = 0, tipo = 0;
    QString barras, descricao;
    Valor unitario, quantidade, total;
    bool cancelado = false;
};

struct PagamentoEmail {
    int32_t forma = 0;
    Valor valor;
};

QString textoCCF(int ccf) { return ccf == -9 ? QStringLiteral("D") : QString::number(qAbs(ccf)); }

QString centro(const QString& t) {
    const QString c = t.left(Colunas);
    return QString((Colunas - c.size()) / 2, u' ') + c;
}

QString direita(const QString& esquerda, const QString& dir) {
    const int livre = Colunas - int(esquerda.size()) - int(dir.size());
    return livre > 0 ? esquerda + QString(livre, u' ') + dir : (esquerda + u' ' + dir).left(Colunas);
}

QString xmlDoCampo(const Campo& c) { return c.nulo() ? QString() : Codec::deUtf8OuWin1252(c.bytes()); }

bool graveArquivo(const QString& nome, const QStringList& linhas) {
    QFile::remove(nome);
    QFile f(nome);
    if (!f.open(QIODevice::WriteOnly)) return false;
    QByteArray b;
    for (const QString& l : linhas) b += Codec::paraWin1252(l) + "\r\n";
    return f.write(b) == b.size();
}

}  // namespace

ContaSMTP ContaDasOpcoes(const OpcoesEmail& o) {
    ContaSMTP c;
    c.servidor = o.Servidor;
    c.porta = o.Porta;
    c.starttls = o.STARTTLS;
    c.autenticar = o.Autenticar;
    c.usuario = o.Usuario;
    c.senha = o.Senha;
    c.certificadosConfiaveis = o.CertificadosConfiaveis;
    return c;
}

EnvioEmailsConsumo::EnvioEmailsConsumo(Conexao& servidor, OpcoesEmail opcoes, QString pastaEmail, ServicosEnvioEmail servicos)
    : servidor_(servidor), opcoes_(std::move(opcoes)), pasta_(std::move(pastaEmail)), s_(std::move(servicos)) {}

QString EnvioEmailsConsumo::EscapeHTML(const QString& texto) { return texto.toHtmlEscaped().replace(u'\'', QStringLiteral("&#39;")); }

bool EnvioEmailsConsumo::marqueEnviado(int32_t cupom) {
    Transacao t(&servidor_);
    Consulta q(&servidor_, &t);
    q.definaSQL(QStringLiteral("update CUPOM_MAIN set SERVER_FLUSH = 1 where INDEXFIELD = :K and SERVER_FLUSH = 0"));
    q.parametro("K", cupom);
    return q.execute() && t.confirme();
}

QString EnvioEmailsConsumo::pastaLog() const { return frmMain().PastaLog; }

void EnvioEmailsConsumo::registreLogEmail(const QString& documento, const QString& nome, const QString& mensagem,
                                          const QString& endereco, const QString& cnpj) {
    if (!s_.debug) return;
    const QDateTime agora = QDateTime::currentDateTime();
    const QString arquivo = QDir(pastaLog()).filePath(QStringLiteral("EMAILS_") + agora.toString(QStringLiteral("MM-yyyy")) + QStringLiteral(".LOG"));
    QStringList linhas;
    if (!QFile::exists(arquivo))
        linhas << QString(20, u' ') + QStringLiteral("DOCUMENTO").leftJustified(60) + QStringLiteral("DESTINATÁRIO").leftJustified(60) +
                      QStringLiteral("CPF/CNPJ").leftJustified(20) + QStringLiteral("EMAIL").leftJustified(50)
               << QString(20, u' ') + QString(210, u'-');
    linhas << agora.toString(QStringLiteral("dd/MM/yyyy hh:mm")).leftJustified(20) + documento.leftJustified(60, u' ', true) +
                  nome.leftJustified(60, u' ', true) + cnpj.leftJustified(20, u' ', true) + endereco.leftJustified(50, u' ', true)
           << QStringLiteral("Mensagem: ").rightJustified(20) + mensagem << QStringLiteral(" ");
    QFile f(arquivo);
    if (f.open(QIODevice::Append))
        for (const QString& l : linhas) f.write(Codec::paraWin1252(l) + "\r\n");
}

ResultadoEnvioEmail EnvioEmailsConsumo::EnvieEmailsConsumo(const QDate& hoje) {
    ResultadoEnvioEmail r;
    const EstadoMain& m = frmMain();
    const ContaSMTP conta = ContaDasOpcoes(opcoes_);
    const auto fimEnvio = [&](const QString& metadados, bool enviado, const QString& mensagem, bool permanente) {
        const int32_t cupom = LeiaMetadado(metadados, QStringLiteral("CUPOM")).toInt();
        // A mail the relay refuses for good is not tried again every minute: its coupon is given up.
        if (!enviado && permanente && cupom > 0) {
            marqueEnviado(cupom);
            ++r.recusados;
        }
        if (enviado) {
            ++r.enviados;
            if (cupom > 0 && !marqueEnviado(cupom) && s_.log)
                s_.log(QStringLiteral("E-mail do cupom ") + QString::number(cupom) + QStringLiteral(" enviado, mas não marcado."));
        } else {
            ++r.falhas;
            registreLogEmail(LeiaMetadado(metadados, QStringLiteral("DOCUMENTO")), LeiaMetadado(metadados, QStringLiteral("NOME")),
                             QStringLiteral("FALHA NO ENVIO: ") + mensagem, QString(), LeiaMetadado(metadados, QStringLiteral("CPFCNPJ")));
            if (s_.log) s_.log(QStringLiteral("Falha no envio de e-mail: ") + mensagem);
        }
    };
    // What a pass stopped midway left queued goes first: its coupons are still unmarked.
    EnvieEmailsPendentes(pasta_, conta, opcoes_.Remetente, hoje, fimEnvio);

    if (s_.atividade) s_.atividade(QStringLiteral("Verificando requisições pendentes..."));
    QList<CupomEmail> cupons;
    {
        Transacao t(&servidor_);
        t.SomenteLeitura = true;
        Consulta q(&servidor_, &t);
        q.definaSQL(QStringLiteral(
            "select C.INDEXFIELD, C.NUMERO_COO, C.NUMERO_CCF, C.DATA, C.HORA, C.CLIENTE_CODPEMU, C.CONSUMIDOR_ID, "
            "C.ODOMETRO, C.ASSOCIADO_COD, C.CANCELADO, C.CLIENTE_NOME, C.CPFCNPJ, C.PLACA, C.IE, C.NUMERO_SERIE_ECF, "
            "C.TOTAL, D.INDEXFIELD as DFE, D.MODELO, D.TP_EMIS, D.CHAVE_ACESSO, D.XML_PEDIDO, D.XML_RETORNO "
            "from CUPOM_MAIN C left join DFE_MAIN D on D.INDEXFIELD_CUPOM_MAIN = C.INDEXFIELD "
            "where C.SERVER_FLUSH = 0 and ((C.CLIENTE_CODPEMU > 0) or (C.CONSUMIDOR_ID > 0)) and C.DATA >= :DIA "
            "order by C.INDEXFIELD asc"));
        q.parametro("DIA", SubtraiaDiasDiaSerial(DataToDiaSerial(hoje.toString(QStringLiteral("dd/MM/yyyy"))),
                                                   opcoes_.LimiteDiasEnvio));
        if (!q.abra()) {
            if (s_.log) s_.log(QStringLiteral("Falha ao ler os cupons a enviar por e-mail: ") + q.erro().texto());
            return r;
        }
        for (; !q.eof(); q.proximo()) {
            CupomEmail c;
            c.chave = q.campo("INDEXFIELD").inteiro();
            c.coo = q.campo("NUMERO_COO").inteiro();
            c.ccf = q.campo("NUMERO_CCF").inteiro();
            c.data = q.campo("DATA").inteiro();
            c.hora = q.campo("HORA").inteiro();
            c.codigoPemu = q.campo("CLIENTE_CODPEMU").inteiro();
            c.consumidor = q.campo("CONSUMIDOR_ID").inteiro();
            c.odometro = q.campo("ODOMETRO").inteiro();
            c.associado = q.campo("ASSOCIADO_COD").inteiro();
            c.cancelado = q.campo("CANCELADO").texto() == u"T";
            c.nome = q.campo("CLIENTE_NOME").texto().trimmed();
            c.documento = q.campo("CPFCNPJ").texto().trimmed();
            c.placa = q.campo("PLACA").texto().trimmed();
            c.ie = q.campo("IE").texto().trimmed();
            c.serie = q.campo("NUMERO_SERIE_ECF").texto().trimmed();
            c.total = q.campo("TOTAL").valor();
            c.temDFe = !q.campo("DFE").nulo();
            if (c.temDFe) {
                c.modelo = q.campo("MODELO").inteiro();
                c.tipoEmissao = q.campo("TP_EMIS").inteiro();
                c.chaveAcesso = q.campo("CHAVE_ACESSO").texto().trimmed();
                c.xmlPedido = xmlDoCampo(q.campo("XML_PEDIDO"));
                c.xmlRetorno = xmlDoCampo(q.campo("XML_RETORNO"));
            }
            cupons << c;
        }
    }

    const QString cnpjEmpresa = ReturnSoDigitos(m.CNPJ).rightJustified(14, u'0');
    for (const CupomEmail& c : cupons) {
        QString endereco, nome = c.nome;
        if (c.codigoPemu >= 1) {
            endereco = s_.emailCliente ? s_.emailCliente(c.codigoPemu) : QString();
        } else if (c.consumidor > 0 && s_.modoNFCe) {
            Transacao t(&servidor_);
            t.SomenteLeitura = true;
            Consulta q(&servidor_, &t);
            q.definaSQL(QStringLiteral("select EMAIL, NOME from CONSUMIDOR_CUPOM where INDEXFIELD = :K"));
            q.parametro("K", c.consumidor);
            if (q.abra() && !q.eof()) {
                endereco = q.campo("EMAIL").texto().toLower();
                nome = q.campo("NOME").texto().trimmed();
            }
        }
        endereco = endereco.trimmed();

        // Items and payments of the coupon.
        QList<ItemEmail> itens;
        QList<PagamentoEmail> pagamentos;
        {
            Transacao t(&servidor_);
            t.SomenteLeitura = true;
            Consulta q(&servidor_, &t);
            q.definaSQL(QStringLiteral("select NUMERO_ITEM, TIPOITEM, PRODUTO_CODBARRAS, PRODUTO_DESC, PRECO_VENDA, QUANTIDADE, "
                                       "TOTAL, CANCELADO from CUPOM_ITENS where INDEXFIELD_CUPOM_MAIN = :K order by NUMERO_ITEM"));
            q.parametro("K", c.chave);
            if (q.abra())
                for (; !q.eof(); q.proximo()) {
                    ItemEmail i;
                    i.numero = q.campo("NUMERO_ITEM").inteiro();
                    i.tipo = q.campo("TIPOITEM").texto().toInt();
                    if (i.tipo == 4) continue;
                    i.barras = QString::number(q.campo("PRODUTO_CODBARRAS").inteiro64()).rightJustified(14, u'0');
                    i.descricao = q.campo("PRODUTO_DESC").texto().trimmed();
                    i.unitario = q.campo("PRECO_VENDA").valor();
                    i.quantidade = q.campo("QUANTIDADE").valor();
                    i.total = q.campo("TOTAL").valor();
                    i.cancelado = q.campo("CANCELADO").texto() == u"T";
                    itens << i;
                }
            Consulta p(&servidor_, &t);
            p.definaSQL(QStringLiteral("select FORMAPG_COD, VALOR from CUPOM_PGTO where INDEXFIELD_CUPOM_MAIN = :K order by SEQ"));
            p.parametro("K", c.chave);
            if (p.abra())
                for (; !p.eof(); p.proximo()) pagamentos << PagamentoEmail{p.campo("FORMAPG_COD").inteiro(), p.campo("VALOR").valor()};
        }

        // The coupon's files, named by its name key.
        const QString chaveNome = cnpjEmpresa + u'_' + textoCCF(c.ccf) + u'_' + c.serie + u'_' + QString::number(c.coo);
        const QString txt = pasta_ + chaveNome + QStringLiteral(".TXT"), pemu = pasta_ + chaveNome + QStringLiteral(".PEMU");
        const QString dataTexto = DiaSerialToData(c.data);
        const QString horaTexto = QStringLiteral("%1:%2").arg(c.hora / 60, 2, 10, QChar(u'0')).arg(c.hora % 60, 2, 10, QChar(u'0'));
        QStringList registros;
        const auto campos = [](const QString& tipo, const QStringList& f) {
            QString l = u'|' + tipo + u'|';
            for (const QString& x : f) l += QString(x).remove(u'|') + u'|';
            return l;
        };
        registros << campos(QStringLiteral("0"), {m.CNPJ, m.InscricaoEstadual, m.NomeFantasia, m.Logradouro + QStringLiteral(", ") + m.Bairro,
                                                  m.Cidade, m.UF});
        registros << campos(QStringLiteral("3"), {c.documento, QStringLiteral("N"), nome, QString::number(c.associado), c.placa,
                                                  c.odometro > 0 ? QString::number(c.odometro) : QString(), QString()});
        registros << campos(QStringLiteral("5"), {c.cancelado ? QStringLiteral("C") : QStringLiteral("N"), textoCCF(c.ccf),
                                                  QString::number(c.coo), dataTexto, horaTexto, c.serie, c.chaveAcesso});
        QStringList extrato{centro(m.NomeFantasia), centro(m.Logradouro), centro(m.Bairro), centro(m.Cidade + u'/' + m.UF),
                            direita(QStringLiteral("CNPJ:") + m.CNPJ, QStringLiteral("IE:") + m.InscricaoEstadual), QString(Colunas, u'-'),
                            direita(dataTexto + u' ' + horaTexto, QStringLiteral("Nº DOC.:") + QString::number(c.coo).rightJustified(6, u'0')),
                            QString(Colunas, u'-'), direita(QStringLiteral("ITEM CÓDIGO DESCRIÇÃO"), QString()),
                            direita(QStringLiteral("QTD.   UN.    VL UNIT R$"), QStringLiteral("VL ITEM R$")), QString(Colunas, u'-')};
        for (const ItemEmail& i : itens) {
            const QString letra = i.tipo == 1 ? QStringLiteral("C") : i.tipo == 2 ? QStringLiteral("S") : QStringLiteral("P");
            registros << campos(QStringLiteral("6"), {QString::number(i.numero), letra + i.barras, i.descricao,
                                                      ValorToTexto3Dec(i.unitario), ValorToTexto3Dec(i.quantidade), ValorToTexto(i.total)});
            extrato << (QString::number(i.numero).rightJustified(3) + u' ' + i.barras + u' ' + i.descricao).left(Colunas)
                    << direita(QStringLiteral("    ") + ValorToTexto3Dec(i.quantidade) + QStringLiteral(" X ") + ValorToTexto3Dec(i.unitario),
                               ValorToTexto(i.total));
            if (i.cancelado)
                extrato << direita(QStringLiteral("cancelamento de item ") + QString::number(i.numero), u'-' + ValorToTexto(i.total));
        }
        extrato << QString(Colunas - 28, u' ') + QString(28, u'-') << direita(QStringLiteral("TOTAL R$"), ValorToTexto(c.total));
        for (const PagamentoEmail& p : pagamentos) {
            RegFormaPagamento forma;
            const bool achou = ReturnFormaPagamento_ByIndex(p.forma, forma);
            const QString descricao = achou ? forma.leia<"DESCRICAO">().trimmed() : QString::number(p.forma);
            registros << campos(QStringLiteral("7"), {achou ? QString::number(forma.leia<"CODIGOID">()) : QString::number(p.forma), descricao,
                                                      ValorToTexto(p.valor), QString()});
            extrato << direita(descricao.left(21), ValorToTexto(p.valor));
        }
        extrato << QString() << QStringLiteral("CLIENTE:") + nome
                << (c.documento.size() == 11 ? QStringLiteral("CPF:") : QStringLiteral("CNPJ:")) + c.documento + QStringLiteral(" IE: ") + c.ie
                << QStringLiteral("PLACA:") + c.placa + QStringLiteral(" KM:") + (c.odometro > 0 ? QString::number(c.odometro) : QString())
                << QString();
        if (c.cancelado) extrato << centro(QStringLiteral("DOCUMENTO CANCELADO"));
        if (!c.chaveAcesso.isEmpty()) extrato << QStringLiteral("CHAVE DE ACESSO:") << c.chaveAcesso;
        extrato << QString() << QString(Colunas, u'-') << QStringLiteral("Este consumo pode ser facilmente  importado para")
                << QStringLiteral("o software  de gestao/ERP de  sua empresa. Entre")
                << QStringLiteral("em contato com a Pemu Sistemas e saiba mais.").left(Colunas)
                << centro(QStringLiteral("www.pemusistemas.com.br"));
        const bool arquivos = graveArquivo(txt, extrato) && graveArquivo(pemu, registros);

        if (endereco.isEmpty() || !arquivos) {
            registreLogEmail(c.chaveAcesso, m.NomeFantasia,
                             QStringLiteral("Corpo do email não foi montato. OBS.: DOCUMENTO IRÁ TENTAR SER ENVIADO MAIS TARDE... "
                                            "Dados a conferir: EnderecoEmail = \"") + endereco +
                                 QStringLiteral("\"; CUPOM_MAIN.CLIENTE_CODPEMU = \"") + QString::number(c.codigoPemu) +
                                 QStringLiteral("\"; CUPOM_MAIN.CONSUMIDOR_ID = \"") + QString::number(c.consumidor) +
                                 QStringLiteral("\"; frmMain.Parametro_MODODFe = \"") + (m.ModoDFe() ? u'T' : u'F') +
                                 QStringLiteral("\"; frmMain.CFG_DFe_Modelo = mdNFCe = \"") + (s_.modoNFCe ? u'T' : u'F') + QStringLiteral("\"."),
                             endereco, cnpjEmpresa);
            QFile::remove(txt);
            QFile::remove(pemu);
            continue;
        }

        // The document's PDF and XML.
        QStringList anexos;
        const int tipo = c.temDFe ? DFe_TipoDoModelo(c.modelo) : -1;
        QString pdf;
        if (tipo >= 0 && tipo <= 2) {
            const QString xml = tipo == 1 ? c.xmlRetorno : (c.tipoEmissao == 1 || c.xmlRetorno.isEmpty() ? c.xmlPedido : c.xmlRetorno);
            QStringList texto;
            if (tipo == 1) texto = SAT_GereExtratoVenda(xml, false);
            else if (tipo == 2) texto = NFCe_GereDANFETexto(xml, c.cancelado, false, 1);
            else texto = NFe_GereDANFETexto(xml, c.cancelado);
            const QString nomePdf = pasta_ + QStringLiteral("DaNFe_") + c.chaveAcesso + QStringLiteral(".PDF");
            if (!texto.isEmpty() && DFe_GereComprovantePDF(texto, 1, nomePdf)) pdf = nomePdf;
        }
        QStringList corpo{QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">"),
                          QStringLiteral("<html>"), QStringLiteral("<head>"),
                          QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"),
                          QStringLiteral("<title>Pemu Sistemas</title>"), QStringLiteral("</head>"), QStringLiteral("<body>"),
                          QStringLiteral("Caro(a) cliente. <br>"),
                          QStringLiteral("<br>Enviamos em anexo, para simples conferência, uma imagem do documento fiscal relativo ao "
                                         "consumo realizado em nosso estabelecimento. <br>")};
        if (DFe_TipoDoModelo(qAbs(c.ccf)) < 3 && c.temDFe) {
            corpo << QStringLiteral("<br>Chave de acesso: ") + EscapeHTML(c.chaveAcesso);
            if (tipo == 0) {
                corpo << QStringLiteral("<br>Consulte a autenticidade no portal nacional da NF-e: "
                                        "<a href=\"https://www.nfe.fazenda.gov.br/portal/consultaRecaptcha.aspx\">NFe</a><br><br>");
            } else if (tipo == 2) {
                static const QRegularExpression qr(QStringLiteral("<qrCode>(.*?)</qrCode>"), QRegularExpression::DotMatchesEverythingOption);
                QString link = qr.match(c.xmlPedido.isEmpty() ? c.xmlRetorno : c.xmlPedido).captured(1);
                link.remove(QStringLiteral("<![CDATA[")).remove(QStringLiteral("]]>"));
                corpo << QStringLiteral("<br>Consulte a autenticidade da <a href=\"") + EscapeHTML(link.trimmed()) +
                             QStringLiteral("\">NFCe</a><br><br>");
            } else if (tipo == 1) {
                corpo << QStringLiteral("<br>Consulte a autenticidade do <a href=\"https://satsp.fazenda.sp.gov.br/COMSAT/Public/"
                                        "ConsultaPublica/ConsultaPublicaCfe.aspx\">CFe</a><br><br>");
            }
            if (!c.xmlRetorno.isEmpty()) {
                const QString xml = pasta_ + c.chaveAcesso + QStringLiteral(".XML");
                QFile f(xml);
                if (f.open(QIODevice::WriteOnly) && f.write(c.xmlRetorno.toUtf8()) > 0) anexos << xml;
            }
        }
        corpo << QStringLiteral("<br>Agradecemos a preferência! <br><br>Atenciosamente, <br><br><strong>")
              << EscapeHTML(m.NomeFantasia) + QStringLiteral(" (") + EscapeHTML(m.Cidade) + u'/' + EscapeHTML(m.UF) +
                     QStringLiteral("). <br><br></strong><br><br>")
              << QStringLiteral("PS: Você está recebendo também um arquivo com extensão &quot;PEMU&quot;, que pode facilmente ser "
                                "importado para o software gerencial/ERP de sua empresa.")
              << QStringLiteral("Para maiores informações, entre em contato com a Pemu Sistemas, empresa fornecedora de nossa "
                                "solução para automação comercial.")
              << QStringLiteral("</body>") << QStringLiteral("</html>");
        anexos << pemu << txt;
        if (!pdf.isEmpty()) anexos << pdf;
        const QString assunto = QStringLiteral("CONSUMO | ") + m.NomeFantasia + QStringLiteral(" | ") + m.Cidade + u'/' + m.UF +
                                u'[' + CampoMetadado(QStringLiteral("DOCUMENTO"), c.chaveAcesso) +
                                CampoMetadado(QStringLiteral("NOME"), m.NomeFantasia) + CampoMetadado(QStringLiteral("CPFCNPJ"), cnpjEmpresa) +
                                CampoMetadado(QStringLiteral("CUPOM"), QString::number(c.chave)) + u']';
        if (EnfileireEmail(pasta_, endereco, assunto, hoje.addDays(1), true, corpo, anexos).isEmpty()) {
            if (s_.log) s_.log(QStringLiteral("Falha ao enfileirar o e-mail do cupom ") + QString::number(c.coo));
            continue;
        }
        ++r.enfileirados;
        if (s_.log)
            s_.log(QStringLiteral("Relatório de consumo do cliente \"") + nome + QStringLiteral("\" enviado para \"") + endereco +
                   QStringLiteral("\"."));
    }
    if (r.enfileirados > 0) EnvieEmailsPendentes(pasta_, conta, opcoes_.Remetente, hoje, fimEnvio);
    return r;
}
