#include "payment/convenio/cartao_convenio.h"

#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/trava_rede.h"
#include "common/valores.h"
#include "coupon/abastecimentos_vendidos.h"
#include "data/records/registros_ordenados.h"
#include "registry/arquivos_cadastros.h"

#include <QFile>
#include <QMap>
#include <QSet>

namespace {

const QChar SepConvenio{u'\u00FE'};

QString digitosConvenio(const QString& t) {
    QString r;
    for (const QChar c : t)
        if (c.isDigit()) r += c;
    return r;
}

// The member file read whole, by card number.
bool leiaAssociadosConvenio(const QString& arquivo, QMap<int64_t, RegAssociadoConvenio>& associados) {
    associados.clear();
    if (!QFile::exists(arquivo)) return true;
    const FimVarredura fim = VarraArquivo<LayoutAssociadoConvenio>(arquivo, [&](const RegAssociadoConvenio& r, int64_t) {
        associados.insert(r.leia<"CARTAO">().bruto(), r);
        return false;
    });
    return fim == FimVarredura::FimDoArquivo;
}

}  // namespace

QString ArquivoAssociadosConvenio(int32_t convenio) {
    return caminho(frmMain().PastaPDV, QStringLiteral("W6169163_") + QString::number(convenio) + QStringLiteral(".DAT"));
}

QString ArquivoTransacoesConvenio() { return caminho(frmMain().PastaPDV, QStringLiteral("W6169163.DAT")); }

InformacaoCartaoConvenio::InformacaoCartaoConvenio(int32_t convenio, int32_t vencimento, Valor valor)
    : convenio_(convenio), vencimento_(vencimento < 1 ? ReturnDiaSerialHoje() : vencimento), valor_(valor) {}

QString InformacaoCartaoConvenio::valor() const { return ValorToTextoMilhar(2, valor_); }

QString InformacaoCartaoConvenio::rotuloDocumento() const {
    const QString d = digitosConvenio(documento);
    return CPFCNPJValido(d) ? ReturnTipoDocumento(d) : QStringLiteral("CPF/CNPJ");
}

void InformacaoCartaoConvenio::CartaoEnter() {
    QMap<int64_t, RegAssociadoConvenio> associados;
    const QString arquivo = ArquivoAssociadosConvenio(convenio_);
    if (!QFile::exists(arquivo) || !leiaAssociadosConvenio(arquivo, associados)) return;
    const auto a = associados.constFind(TextoInteiroToValor(cartao.trimmed()).bruto());
    if (a == associados.constEnd()) return;
    convenioNome = a->leia<"CONVENIO">().trimmed();
    associado = a->leia<"NOME">().trimmed();
    documento = FormateCPFCNPJInt64(a->leia<"CPFCNPJ">());
    identidade = a->leia<"RG">().trimmed();
}

void InformacaoCartaoConvenio::Registrar() {
    const QString c = cartao.trimmed(), aut = autorizacao.trimmed(), d = digitosConvenio(documento);
    QString recusa;
    if (c.isEmpty()) recusa = QStringLiteral("Digite o número do cartão!");
    else if (c.size() <= 2) recusa = QStringLiteral("Número do cartão inválido (mínimo 3 dígitos)!");
    else if (aut.isEmpty()) recusa = QStringLiteral("Digite o código de autorização!");
    else if (vencimento_ < 1) recusa = QStringLiteral("Data de vencimento inválida!");
    else if (convenioNome.trimmed().size() <= 2) recusa = QStringLiteral("Informe o convênio!");
    else if (associado.trimmed().size() <= 2) recusa = QStringLiteral("Informe o nome do associado!");
    else if (!CPFCNPJValido(d)) recusa = QStringLiteral("CPF/CNPJ inválido!");
    else if (identidade.trimmed().isEmpty()) recusa = QStringLiteral("Informe o número do documento de identidade do associado!");
    if (!recusa.isEmpty()) {
        TfrmMyTimerDialog::MostreInformacao(recusa);
        return;
    }
    QString t;
    for (const QString& campo : {c, aut, convenioNome.trimmed(), associado.trimmed(), d, identidade.trimmed(),
                                 QString::number(vencimento_), valor(), QString::number(convenio_)})
        t += SepConvenio + campo + SepConvenio;
    const Valor numero = TextoInteiroToValor(c);
    if (numero.bruto() > 0) {
        RegAssociadoConvenio r;
        r.grave<"CARTAO">(numero);
        r.grave<"RG">(identidade.trimmed().left(12));
        r.grave<"CONVENIO">(RemovaAspas(convenioNome.trimmed()).left(45));
        r.grave<"NOME">(RemovaAspas(associado.trimmed()).left(45));
        r.grave<"CPFCNPJ">(TextoInteiroToValor(d));
        // The member kept (or his data corrected) under the file's lock, the file replaced whole
        // in card order.
        const QString arquivo = ArquivoAssociadosConvenio(convenio_);
        TravaArquivoControle trava(QStringLiteral("W6169163_") + QString::number(convenio_), OpcoesTravaRede{{}, true, nullptr});
        QMap<int64_t, RegAssociadoConvenio> associados;
        if (!trava || !leiaAssociadosConvenio(arquivo, associados)) return;  // the dialog stays open
        associados.insert(numero.bruto(), r);
        QByteArray conteudo;
        for (const RegAssociadoConvenio& a : associados) conteudo.append(a.dados(), RegAssociadoConvenio::Tamanho);
        if (!SubstituaArquivo(arquivo, conteudo)) {
            MostreErro(QStringLiteral("Erro ao salvar informações no arquivo W6169163_") + QString::number(convenio_) +
                       QStringLiteral(".DAT!"));
            fechada_ = true;
            return;
        }
    }
    texto_ = t;
    confirmada_ = fechada_ = true;
}

bool GraveConvenioCupom(int32_t cupom, const QStringList& textos) {
    for (const QString& texto : textos) {
        QStringList f;
        SepareCampos(SepConvenio, texto, f);
        if (f.size() < 9) continue;
        RegTransacaoConvenio r;
        r.grave<"CUPOM">(cupom);
        r.grave<"CONVENIO_COD">(TextoToInteiro(f[8]));
        r.grave<"CARTAO">(TextoInteiroToValor(digitosConvenio(f[0])));
        r.grave<"CONVENIO">(f[2].left(45));
        r.grave<"NOME">(f[3].left(45));
        r.grave<"CPFCNPJ">(TextoInteiroToValor(digitosConvenio(f[4])));
        r.grave<"RG">(f[5].left(12));
        r.grave<"VENCIMENTO">(TextoToInteiro(f[6]));
        r.grave<"VALOR">(TextoToValor(f[7]));
        r.grave<"AUTORIZACAO">(f[1].left(8));
        if (r.leia<"CARTAO">().bruto() <= 0 || cupom <= 0 || r.leia<"VALOR">().bruto() <= 0) continue;
        if (GraveRegistroOrdenado(ArquivoTransacoesConvenio(), r, true) != ResultadoGravacao::Ok) {
            MostreMensagem(QStringLiteral("Erro de gravação no arquivo de convênio relacionado no cupom fiscal!"));
            return false;
        }
    }
    return true;
}

bool LinhasComprovanteConvenio(const QString& texto, QStringList& linhas, int w) {
    linhas.clear();
    if (texto.trimmed().isEmpty()) return false;
    QStringList f;
    SepareCamposMinimo(SepConvenio, texto, f, 9);
    const QString cartao = QStringLiteral("N.CARTAO.: ") + digitosConvenio(f[0]).rightJustified(14, u'0');
    linhas << cartao + (QStringLiteral("R$ ") + ValorToTextoMilhar(2, TextoToValor(f[7]))).rightJustified(w - int(cartao.size()));
    linhas << (QStringLiteral("CONVENIO.: ") + f[2]).leftJustified(w).left(w);
    linhas << (QStringLiteral("NOME.....: ") + f[3]).leftJustified(w).left(w);
    const QString d = digitosConvenio(f[4]);
    linhas << ((ReturnTipoDocumento(d).isEmpty() ? QStringLiteral("CPF") : ReturnTipoDocumento(d)) + QStringLiteral(": ") +
               FormateCPFCNPJ(d)).leftJustified(25) +
                  (QStringLiteral("RG: ") + f[5]).leftJustified(w - 25);
    linhas << (QStringLiteral("AUTORIZ..: ") + f[1]).leftJustified(w);
    if (w >= 48) {
        linhas << QStringLiteral("RECONHECO E PAGAREI A DIVIDA AQUI REPRESENTADA.").leftJustified(w)
               << QStringLiteral("ASS.:").leftJustified(w);
    } else {
        linhas << QStringLiteral("RECONHECO E PAGAREI A DIVIDA AQUI").leftJustified(w)
               << QStringLiteral("REPRESENTADA. ASS.:").leftJustified(w);
    }
    return true;
}

TabelaConvenios& tabelaConvenios() {
    static TabelaConvenios t;
    return t;
}

ConveniosLidos InterpreteConvenios(const QStringList& linhas, bool rigorosa) {
    ConveniosLidos r;
    QSet<QString> clientes;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QString& l = linhas[i];
        if (l.trimmed().isEmpty()) continue;
        QStringList campos;
        for (const QString& c : l.split(SepConvenio))
            if (!c.trimmed().isEmpty()) campos << c.trimmed();
        bool ok1 = false, ok2 = false;
        const int32_t cliente = campos.value(0).toInt(&ok1), numero = campos.value(1).toInt(&ok2);
        if (campos.size() < 2 || !ok1 || !ok2) {
            if (!rigorosa) continue;
            r.motivo = QStringLiteral("a linha %1 não traz um cliente e um convênio").arg(i + 1);
            r.tabela = {};
            return r;
        }
        const QString chave = QString::number(cliente);
        if (cliente <= 0 || numero <= 0 || clientes.contains(chave)) {
            ++r.descartadas;
            continue;
        }
        clientes.insert(chave);
        // Kept as the sale looks them up: "007" and "+7" are customer 7.
        r.tabela.clientes << chave;
        r.tabela.numeros << QString::number(numero);
    }
    r.aceitos = true;
    return r;
}

namespace {

// The file's lines, only when it arrived whole and every line reads: a last line without its end
// may have lost digits, a NUL inside a field would cut a code short.
bool leiaConveniosInteiro(const QString& arquivo, QStringList& linhas) {
    return LeiaArquivoExterno(arquivo, linhas) == LeituraExterna::Ok;
}

}  // namespace

bool ImporteConvenios() {
    TabelaConvenios& t = tabelaConvenios();
    t = TabelaConvenios();
    const QString nome = QStringLiteral("CONVENIOS.PEMU");
    const EstadoMain& e = frmMain();
    QStringList linhas;
    const bool lido = (!e.PastaShare.isEmpty() && leiaConveniosInteiro(encontreArquivo(e.PastaShare, nome), linhas)) ||
                      (!e.PastaDados.isEmpty() && leiaConveniosInteiro(encontreArquivo(e.PastaDados, nome), linhas));
    if (!lido) return false;
    t = InterpreteConvenios(linhas, false).tabela;
    return true;
}

int32_t ConvenioDoCliente(int32_t codigoPemu) {
    if (codigoPemu <= 0) return 0;
    const TabelaConvenios& t = tabelaConvenios();
    return ReturnConvenioCliente(codigoPemu, t.clientes, t.numeros);
}
