#include "printers/ecf_daruma_framework.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"
#include "printers/camada_ecf.h"
#include "printers/ecf_daruma_fs600.h"
#include "printers/servicos_driver.h"
#include "printers/tabelas_ecf.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>

using namespace driverecf;

namespace darumaframework {

QString dinheiroDFW(Valor v) { return ValorToTexto(ArredondeValor(2, v)); }

QDate dataLayerDFW(const QString& t) { return QDate::fromString(AjusteData(t.trimmed()), "dd/MM/yyyy"); }

bool numeroLayerDFW(const QString& t, int64_t& n) {
    const QString s = t.trimmed();
    if (s.isEmpty() || s.size() > 18) return false;
    for (const QChar c : s)
        if (!c.isDigit()) return false;
    n = s.toLongLong();
    return true;
}

QStringList copiasDFW(const QStringList& linhas, int n) {
    QStringList todas = linhas;
    for (int c = 1; c < n; ++c) todas << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral("@CORTE") << linhas;
    return todas;
}

QString mascaraDataHoraDFW(const QString& t) {
    const QString s = t.trimmed();
    if (s.size() != 14) return s;
    return s.left(2) + '/' + s.mid(2, 2) + '/' + s.mid(4, 4) + ' ' + s.mid(8, 2) + ':' + s.mid(10, 2) + ':' + s.mid(12, 2);
}

}  // namespace darumaframework

using namespace darumaframework;

ECF_Daruma_DarumaFramework& DriverDarumaFramework() {
    static ECF_Daruma_DarumaFramework d;
    return d;
}

// --- Results ------------------------------------------------------------------------------------

std::optional<QString> ECF_Daruma_DarumaFramework::TextoRetorno(int resultado) {
    static const QHash<int, const char*> tabela{
        {3, "[3] - lebin.dll retornou período sem movimento"},
        {0, "[0] - Erro durante a execução"},
        {-1, "[-1] - Erro do Método"},
        {-2, "[-2] - Parâmetro incorreto"},
        {-3, "[-3] - Alíquota (Situação tributária) não programada"},
        {-4, "[-4] - Chave do Registry não encontrada"},
        {-5, "[-5] - Erro ao Abrir a porta de Comunicação"},
        {-6, "[-6] - Impressora Desligada"},
        {-7, "[-7] - Erro no Número do Banco"},
        {-8, "[-8] - Erro ao Gravar as informações no arquivo de Status ou de Retorno de Info"},
        {-9, "[-9] - Erro ao Fechar a porta de Comunicação"},
        {-10, "[-10] - Se o ECF não tem forma de pagamento e não permite cadastrar esta forma"},
        {-24, "[-24] - Forma de Pagamento não Programada"},
        {-25, "[-25] - Totalizador nao ECF Não Vinculado nao Programado"},
        {-27, "[-27] - Foi Detectado Erro ou Warning na Impressora"},
        {-28, "[-28] - Time-Out"},
        {-40, "[-40] - Tag XML Inválida"},
        {-50, "[-50] - Problemas ao Criar Chave no Registry"},
        {-51, "[-51] - Erro ao Gravar LOG"},
        {-52, "[-52] - Erro ao abrir arquivo"},
        {-53, "[-53] - Fim de arquivo"},
        {-60, "[-60] - Erro na tag de formatacao DHTML"},
        {-90, "[-90] - Erro Configurar a Porta de Comunicação"},
        {-99, "[-99] - Parâmetro inválido ou ponteiro nulo de parâmetro"},
        {-101, "[-101] - Erro ao LER ou ESCREVER arquivo"},
        {-102, "[-102] - Erro ao LER ou ESCREVER arquivo"},
        {-103, "[-103] - Não foram encontradas as DDLs auxiliares (lebin.dll e LeituraMFDBin.dll"},
        {-104, "[-104] - Data informada é inferior ao primeiro documento emitido"},
        {-105, "[-105] - Data informada é maior que a última redução Z impressa"},
        {-107, "[-107] - Deve-se fechar a porta atual (para abrir outra ou ao tentá-la abrir novamente)"},
    };
    const auto i = tabela.constFind(resultado);
    if (i == tabela.constEnd()) return std::nullopt;
    return QString::fromUtf8(*i);
}

QString ECF_Daruma_DarumaFramework::textoStatusUltimoComando() {
    BibliotecaDarumaFramework* b = bibliotecaDarumaFramework();
    if (!b) return {};
    int erro = 0, aviso = 0;
    QString texto;
    try {
        b->rStatusUltimoCmdInt_ECF_Daruma(erro, aviso);
        if (erro > 0) {
            QByteArray t = BufferResposta(200);
            texto = b->eInterpretarErro_ECF_Daruma(erro, t) == 1 ? TextoBuffer(t).trimmed()
                                                                 : QStringLiteral("Código de erro %1 não identificado.").arg(erro);
        }
        if (aviso > 0) {
            QByteArray t = BufferResposta(200);
            const QString a = b->eInterpretarAviso_ECF_Daruma(aviso, t) == 1 ? TextoBuffer(t).trimmed() : QString();
            if (!texto.isEmpty()) texto += '\r';
            texto += a;
        }
    } catch (...) {
    }
    return texto;
}

int ECF_Daruma_DarumaFramework::AnalisaRetorno(int resultado) {
    BibliotecaDarumaFramework* b = bibliotecaDarumaFramework();
    if (resultado == 1) {
        if (!b) return 1;
        QByteArray e(4, ' '), a(4, ' ');
        int codigoErro = 0, codigoAviso = 0;
        try {
            b->rStatusUltimoCmdStr_ECF_Daruma(e, a);
            int64_t n = 0;
            if (numeroLayerDFW(TextoBuffer(e), n)) codigoErro = int(n);
            if (numeroLayerDFW(TextoBuffer(a), n)) codigoAviso = int(n);
            if (codigoErro == 0 && codigoAviso == 0) return 1;
            QByteArray textoAviso(300, ' '), textoErro(300, ' ');
            b->eRetornarAvisoErroUltimoCMD_ECF_Daruma(textoAviso, textoErro);
            QString mensagem;
            if (codigoErro != 0 && !TextoBuffer(textoErro).trimmed().isEmpty()) {
                mensagem = TextoBuffer(textoErro).trimmed() + '\r';
                if (codigoAviso != 0 && !TextoBuffer(textoAviso).trimmed().isEmpty()) mensagem += TextoBuffer(textoAviso).trimmed();
            }
            if (!mensagem.isEmpty()) ::MostreErro(mensagem);
            if (codigoErro >= 1) {
                b->rVerificarImpressoraLigada_ECF_Daruma();
                return 12;
            }
        } catch (...) {
            return 12;
        }
        return 1;
    }
    const std::optional<QString> texto = resultado == -12 ? std::optional<QString>(textoStatusUltimoComando()) : TextoRetorno(resultado);
    if (!texto && resultado > 1) return resultado;
    MostreDialogoMensagem(QStringLiteral("DarumaFramework Retorno do Método"),
                          QStringLiteral("Retorno do Método = ") + texto.value_or(QString()) + '\r', mtInformation, 0, mrOk, mbOK);
    return resultado;
}

void ECF_Daruma_DarumaFramework::MostraErro(uint16_t codigo) {
    // Only the codes the analysis knows tell something here; the layer's codes are its own.
    if (codigo == 0 || codigo == 3) AnalisaRetorno(int(codigo));
    else if (codigo == 1) AnalisaRetorno(1);
}

int ECF_Daruma_DarumaFramework::chame(const std::function<int(BibliotecaDarumaFramework&)>& chamada) {
    UltimoResultadoDLL = AnalisaRetorno(ResultadoBiblioteca(bibliotecaDarumaFramework(), chamada, -6, 0));
    return UltimoResultadoDLL;
}

uint16_t ECF_Daruma_DarumaFramework::analisado(const std::function<int(BibliotecaDarumaFramework&)>& chamada) {
    return chame(chamada) == 1 ? 0 : 12;
}

std::optional<QString> ECF_Daruma_DarumaFramework::informacao(const QString& indice, int n) {
    // The answer is this call's only when the framework wrote it over the sentinel.
    QByteArray buffer = BufferSentinela(n);
    if (chame([&](BibliotecaDarumaFramework& b) { return b.rRetornarInformacao_ECF_Daruma(indice, buffer); }) != 1) return std::nullopt;
    return TextoSentinela(buffer).value_or(QString());
}

void ECF_Daruma_DarumaFramework::graveChave(const QString& chave, const QString& valor) {
    if (frmMain().ModoDFe()) return;
    if (BibliotecaDarumaFramework* b = bibliotecaDarumaFramework()) {
        try {
            b->regAlterarValor_Daruma(chave, valor);
        } catch (...) {
        }
    }
}

QString ECF_Daruma_DarumaFramework::pastaArquivos() {
    QByteArray buffer = BufferResposta(TamanhoPastaBiblioteca);
    if (BibliotecaDarumaFramework* b = bibliotecaDarumaFramework()) {
        try {
            b->regRetornaValorChave_DarumaFramework(QStringLiteral("START"), QStringLiteral("LocalArquivos"), buffer);
        } catch (...) {
        }
    }
    const QString pasta = TextoBuffer(buffer).trimmed();
    if (!pasta.isEmpty() && QDir(pasta).exists()) return pasta;
    graveChave(QStringLiteral("START\\LocalArquivos"), QStringLiteral("c:\\"));
    return {};
}

bool ECF_Daruma_DarumaFramework::cadastre(const QString& tipo, const QString& valor) {
    return chame([&](BibliotecaDarumaFramework& b) { return b.confCadastrarPadrao_ECF_Daruma(tipo, valor); }) == 1;
}

// --- Port, settings, tables ---------------------------------------------------------------------

bool ECF_Daruma_DarumaFramework::ProgramaIdAplicativo(const QString&) {
    graveChave(QStringLiteral("ECF\\MensagemApl1"), MensagemAplicativoDaruma(1));
    graveChave(QStringLiteral("ECF\\MensagemApl2"), MensagemAplicativoDaruma(2));
    return true;
}

void ECF_Daruma_DarumaFramework::ConfiguraDarumaFramework() { graveChave(QStringLiteral("START\\Produto"), QStringLiteral("ECF")); }

bool ECF_Daruma_DarumaFramework::AbrePorta(uint16_t) {
    frmMain().PortaECFAberta = true;
    return true;
}

uint16_t ECF_Daruma_DarumaFramework::ProgramaHorarioVerao(uint16_t porta, QString& r) {
    r.clear();
    AbrePorta(porta);
    const std::optional<QString> t = informacao(QStringLiteral("108"), 1);
    if (!t) return 12;
    r = *t;
    if (*t == "1") return analisado([](BibliotecaDarumaFramework& b) { return b.confDesabilitarHorarioVerao_ECF_Daruma(); });
    if (*t == "0") return analisado([](BibliotecaDarumaFramework& b) { return b.confHabilitarHorarioVerao_ECF_Daruma(); });
    return 12;
}

uint16_t ECF_Daruma_DarumaFramework::LeAliquotas(uint16_t porta, QString& r) {
    r.clear();
    AbrePorta(porta);
    EstadoMain& e = frmMain();
    e.IndicesAliquotasECF.clear();
    e.AliquotasECF.clear();
    graveChave(QStringLiteral("ECF\\CaracterSeparador"), QStringLiteral(";"));
    QByteArray buffer = BufferResposta(150);
    if (chame([&](BibliotecaDarumaFramework& b) { return b.rLerAliquotas_ECF_Daruma(buffer); }) != 1) return 12;
    const QString resposta = TextoBuffer(buffer);
    QStringList indices, codigos;
    int contagem = 0;
    for (const QString& bruta : resposta.split(';')) {
        const QString entrada = bruta.trimmed().toUpper();
        if (entrada.isEmpty()) continue;
        ++contagem;
        qsizetype inicio = 0;
        while (inicio < entrada.size() && !entrada[inicio].isDigit()) ++inicio;
        const QString letra = entrada.left(inicio), digitos = entrada.mid(inicio);
        int64_t centesimos = 0;
        // An entry that is no kind and rate makes the table unread.
        if (!numeroLayerDFW(digitos, centesimos) || letra.size() != 1) return 12;
        if (centesimos <= 0) continue;
        indices << QString::number(contagem);
        codigos << (letra == "S" ? "S" : "T") + TextoAliquotaECF(Valor::deBruto(centesimos * 100));
    }
    e.IndicesAliquotasECF = indices;
    e.AliquotasECF = codigos;
    r = resposta;
    return 0;
}

uint16_t ECF_Daruma_DarumaFramework::ProgramaAliquota(uint16_t, const QString& aliquota, bool iss, QString& r) {
    r.clear();
    const std::optional<Valor> v = ValorDoTexto(aliquota);
    if (!v || v->bruto() <= 0 || *v >= Valor::deInteiro(100)) return 12;
    return cadastre(QStringLiteral("ALIQUOTA"), (iss ? "S" : "") + Digitos(*v, 2).rightJustified(4, '0')) ? 0 : 12;
}

void ECF_Daruma_DarumaFramework::IndiceAliquota(uint16_t, const QString& aliquota, bool iss, QString& r) {
    const std::optional<Valor> v = ValorDoTexto(aliquota);
    r = QString::number(v ? ECF_IndiceAliquota(*v, !iss) : 0);
}

uint16_t ECF_Daruma_DarumaFramework::ProgramaFormaPagamento(uint16_t, const QString& nome, QString& r) {
    r.clear();
    return cadastre(QStringLiteral("FPGTO"), nome) ? 0 : 12;
}

uint16_t ECF_Daruma_DarumaFramework::LeFormasPagamento(uint16_t, QString& r) {
    r.clear();
    EstadoMain& e = frmMain();
    e.FormasPagamentoECF_Numeros.clear();
    e.FormasPagamentoECF_Nomes.clear();
    const std::optional<QString> t = informacao(QStringLiteral("126"), 300);
    if (!t) return 12;
    QString resto = *t;
    int ordem = 0;
    while (!resto.isEmpty()) {
        const QString nome = resto.left(15).trimmed();
        resto.remove(0, 15);
        if (nome.isEmpty() || nome.contains(QChar(0xFF))) continue;
        e.FormasPagamentoECF_Numeros << QString::number(++ordem);
        e.FormasPagamentoECF_Nomes << nome;
    }
    return 0;
}

int ECF_Daruma_DarumaFramework::NomeiaTotalizadorNaoFiscal(uint16_t porta, const QString& nome, bool criar) {
    if (!AbrePorta(porta)) return 10;
    const QString procurado = nome.left(15).trimmed().toUpper();
    const std::optional<QString> t = informacao(QStringLiteral("127"), 300);
    if (!t) return -1;
    const qsizetype entradas = (t->size() + 14) / 15;
    for (qsizetype i = 0; i < entradas; ++i) {
        const QString e = t->mid(i * 15, 15).trimmed().toUpper();
        if (!e.isEmpty() && !e.contains(QChar(0xFF)) && e == procurado) return int(i + 1);
        if (e.isEmpty() || e.contains(QChar(0xFF)) || i == entradas - 1)
            return criar && cadastre(QStringLiteral("TNF"), procurado) ? int(i + 1) : -1;
    }
    return criar && cadastre(QStringLiteral("TNF"), procurado) ? 1 : -1;
}

uint16_t ECF_Daruma_DarumaFramework::CarregaRelatoriosGerenciais(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    EstadoMain& e = frmMain();
    e.RelatoriosGerenciaisECF_Indices.clear();
    e.RelatoriosGerenciaisECF_Nomes.clear();
    const std::optional<QString> t = informacao(QStringLiteral("128"), 300);
    if (!t) return 0;
    for (qsizetype i = 0; i * 15 < t->size(); ++i) {
        const QString nome = UpperCaseSemAcentos(t->mid(i * 15, 15).trimmed());
        if (nome.isEmpty() || nome.contains(QChar(0xFF))) continue;
        e.RelatoriosGerenciaisECF_Indices << QString::number(i + 1);
        e.RelatoriosGerenciaisECF_Nomes << nome;
    }
    r = *t;
    return 0;
}

uint16_t ECF_Daruma_DarumaFramework::NomeiaRelatorioGerencial(uint16_t, int, const QString& nome, int& indiceUsado) {
    indiceUsado = 1;
    return cadastre(QStringLiteral("RG"), nome) ? 0 : 12;
}

uint16_t ECF_Daruma_DarumaFramework::ListaRelatoriosGerenciais(uint16_t porta, QStringList& nomes, QStringList& contadores) {
    nomes.clear();
    contadores.clear();
    if (!AbrePorta(porta)) return 10;
    const std::optional<QString> t = informacao(QStringLiteral("128+44"), 400);
    if (!t) return 0;
    const QString textoNomes = t->left(300), indices = t->mid(301, 80);
    for (int i = 0; i < 20; ++i) {
        const QString nome = textoNomes.mid(i * 15, 15).trimmed();
        if (nome.isEmpty()) continue;
        if (nome.contains(QChar(0xFF))) break;
        int64_t n = 0;
        if (!numeroLayerDFW(indices.mid(i * 4, 4), n)) break;
        nomes << UpperCaseSemAcentos(nome);
        contadores << QString::number(n);
    }
    return 0;
}

// --- Coupon -------------------------------------------------------------------------------------

uint16_t ECF_Daruma_DarumaFramework::AbreCupom(uint16_t porta, const QString& documento, const QString& nome,
                                               const QString& endereco, QString& r) {
    r.clear();
    AbrePorta(porta);
    return analisado([&](BibliotecaDarumaFramework& b) { return b.iCFAbrir_ECF_Daruma(documento, nome, endereco); });
}

uint16_t ECF_Daruma_DarumaFramework::venda(uint16_t porta, const QString& codigo, const QString& descricao, int largura,
                                           const QString& aliquota, const QString& quantidade, const QString& preco,
                                           const QString& unidade, const QString& desconto, const QString& acrescimo,
                                           bool departamento) {
    AbrePorta(porta);
    QString codigo14 = codigo.trimmed();
    if (codigo14.size() < 14) {
        int64_t n = 0;
        codigo14 = IntToStrZeros(14, numeroLayerDFW(codigo14, n) ? n : 0);
    }
    if (!CodigoProdutoNumerico(codigo14)) return 1;
    const std::optional<Valor> q = ValorDoTexto(quantidade);
    if (!q || ArredondeValor(3, *q).bruto() <= 0) return 3;
    const std::optional<Valor> p = ValorDoTexto(preco);
    if (!p || ArredondeValor(3, *p).bruto() <= 0) return 4;
    const std::optional<Valor> d = ValorDoTexto(desconto.trimmed().isEmpty() ? QStringLiteral("0") : desconto);
    const std::optional<Valor> a = ValorDoTexto(acrescimo.trimmed().isEmpty() ? QStringLiteral("0") : acrescimo);
    if (!d || !a || d->bruto() < 0 || a->bruto() < 0) return 12;
    // Discount and surcharge together go as their net, so that neither is dropped.
    const Valor liquido = ArredondeValor(2, *a) - ArredondeValor(2, *d);
    const QString tipo = liquido.bruto() > 0 ? QStringLiteral("A$") : QStringLiteral("D$");
    const QString valorAjuste = dinheiroDFW(liquido.bruto() < 0 ? -liquido : liquido);
    if (departamento && ArredondeValor(3, *q).vezes(ArredondeValor(3, *p)) < Valor::deBruto(100)) {
        MostreMensagem(QStringLiteral("DARUMA: Valor de venda inválido ( <= R$ 0,00)!"));
        return 4;
    }
    QString codigoAliquota = aliquota;
    if (const std::optional<Valor> taxa = ValorDoTexto(aliquota); taxa && taxa->bruto() > 0 && aliquota.size() < 5)
        codigoAliquota = aliquota.rightJustified(5, '0');
    const QString u = departamento ? unidade.left(3).leftJustified(3) : unidade.left(3).trimmed();
    const uint16_t resultado = analisado([&](BibliotecaDarumaFramework& b) {
        return b.iCFVender_ECF_Daruma(codigoAliquota, ValorToTexto3Dec(ArredondeValor(3, *q)), ValorToTexto3Dec(ArredondeValor(3, *p)),
                                      tipo, valorAjuste, codigo14, u, descricao.left(largura));
    });
    if (resultado == 0) AliquotaUltimoItem = codigoAliquota;
    return resultado;
}

uint16_t ECF_Daruma_DarumaFramework::VendeItem(uint16_t porta, const QString& codigo, const QString& descricao,
                                               const QString& aliquota, const QString& quantidade, const QString& preco,
                                               const QString& unidade, const QString& desconto, const QString& acrescimo,
                                               uint16_t, QString& r) {
    r.clear();
    return venda(porta, codigo, descricao, 200, aliquota, quantidade, preco, unidade, desconto, acrescimo, false);
}

uint16_t ECF_Daruma_DarumaFramework::VendeItemDepartamento(uint16_t porta, const QString& codigo, const QString& descricao,
                                                           const QString& aliquota, const QString& quantidade, bool,
                                                           const QString& preco, const QString& unidade,
                                                           const QString& desconto, bool, const QString& acrescimo,
                                                           const QString&, uint16_t, QString& r) {
    r.clear();
    return venda(porta, codigo, descricao, 29, aliquota, quantidade, preco, unidade, desconto, acrescimo, true);
}

uint16_t ECF_Daruma_DarumaFramework::VendeItemValores(uint16_t porta, const QString& codigo, const QString& descricao,
                                                      const QString& aliquota, Valor quantidade, Valor preco, Valor,
                                                      Valor desconto, Valor acrescimo, const QString& unidade,
                                                      uint16_t valorProduto, QString& r) {
    r.clear();
    AbrePorta(porta);
    const QString codigo13 = codigo.trimmed().rightJustified(13, '0');
    int64_t n = 0;
    if (!numeroLayerDFW(codigo13, n)) {
        ::MostreErro(QStringLiteral("DARUMA: Código do produto passado como parâmetro inválido!"));
        return 12;
    }
    if (quantidade.bruto() <= 0) {
        ::MostreErro(QStringLiteral("DARUMA: Quantidade de venda passada como parâmetro inválida!"));
        return 3;
    }
    if (preco.bruto() <= 0) {
        ::MostreErro(QStringLiteral("DARUMA: Preço unitário de venda passado como parâmetro inválido!"));
        return 4;
    }
    return VendeItemDepartamento(porta, codigo13, descricao, aliquota, ValorToTexto3Dec(ArredondeValor(3, quantidade)), true,
                                 ValorToTexto3Dec(ArredondeValor(3, preco)), unidade, dinheiroDFW(desconto), false,
                                 dinheiroDFW(acrescimo), QString(), valorProduto, r);
}

int ECF_Daruma_DarumaFramework::DescontoItem(uint16_t item, const QString& tipo, Valor valor) {
    BibliotecaDarumaFramework* b = bibliotecaDarumaFramework();
    if (!b) return -6;
    try {
        UltimoResultadoDLL = b->iCFLancarDescontoItem_ECF_Daruma(QString::number(item), tipo, dinheiroDFW(valor));
    } catch (...) {
        UltimoResultadoDLL = 0;
    }
    return UltimoResultadoDLL;
}

uint16_t ECF_Daruma_DarumaFramework::CancelaItemAnterior(uint16_t porta, QString& r) {
    r.clear();
    AbrePorta(porta);
    return analisado([](BibliotecaDarumaFramework& b) { return b.iCFCancelarUltimoItem_ECF_Daruma(); });
}

uint16_t ECF_Daruma_DarumaFramework::CancelaItemGenerico(uint16_t porta, uint16_t item, QString& r) {
    r.clear();
    AbrePorta(porta);
    // Three digits: an item past 999 would cancel another one.
    if (item > 999) return 12;
    return analisado([&](BibliotecaDarumaFramework& b) { return b.iCFCancelarItem_ECF_Daruma(IntToStrZeros(3, item)); });
}

uint16_t ECF_Daruma_DarumaFramework::CancelaCupom(uint16_t, QString& r) {
    r.clear();
    return analisado([](BibliotecaDarumaFramework& b) { return b.iCFCancelar_ECF_Daruma(); });
}

uint16_t ECF_Daruma_DarumaFramework::SubTotal(uint16_t porta, QString& r) {
    r.clear();
    AbrePorta(porta);
    QByteArray buffer = BufferSentinela(12);
    if (chame([&](BibliotecaDarumaFramework& b) { return b.rCFSubTotal_ECF_Daruma(buffer); }) != 1) return 12;
    // The subtotal's twelve digits, never any run of digits left in the buffer.
    const std::optional<int64_t> centavos = NumeroExato(TextoSentinela(buffer), 12);
    if (!centavos) return 12;
    r = TextoDeCentavos(*centavos);
    // Cents that do not fit a value are no subtotal.
    if (r.isEmpty()) return 12;
    return 0;
}

uint16_t ECF_Daruma_DarumaFramework::NumeroCupom(uint16_t porta, QString& r) {
    r.clear();
    AbrePorta(porta);
    const std::optional<int64_t> n = NumeroExato(informacao(QStringLiteral("26"), 6), 6);
    if (!n || *n <= 0) return 12;
    r = QString::number(*n);
    return 0;
}

uint16_t ECF_Daruma_DarumaFramework::IniciaFechamentoCupom(uint16_t porta, const QString& ajuste, QString& r) {
    r.clear();
    AbrePorta(porta);
    const std::optional<Valor> v = ValorDoTexto(ajuste.trimmed().isEmpty() ? QStringLiteral("0") : ajuste);
    if (!v) return 12;
    const QString tipo = v->bruto() > 0 ? QStringLiteral("A$") : QStringLiteral("D$");
    const QString valor = dinheiroDFW(v->bruto() < 0 ? -*v : *v);
    return analisado([&](BibliotecaDarumaFramework& b) { return b.iCFTotalizarCupom_ECF_Daruma(tipo, valor); });
}

uint16_t ECF_Daruma_DarumaFramework::EfetuaFormaPagamento(uint16_t, const QString& forma, const QString& valor, QString& r) {
    r.clear();
    const std::optional<Valor> v = ValorDoTexto(valor);
    if (!v) return 12;
    const uint16_t resultado =
        analisado([&](BibliotecaDarumaFramework& b) { return b.iCFEfetuarPagamentoFormatado_ECF_Daruma(forma, dinheiroDFW(*v)); });
    if (resultado == 0) {
        UltimaFormaPagamento = forma;
        UltimoValorPagamento = ArredondeValor(2, *v);
    }
    return resultado;
}

uint16_t ECF_Daruma_DarumaFramework::TerminaFechamentoCupom(uint16_t porta, const QString& mensagem, QString& r) {
    r.clear();
    AbrePorta(porta);
    return analisado([&](BibliotecaDarumaFramework& b) { return b.iCFEncerrar_ECF_Daruma(QStringLiteral("0"), mensagem.toUpper().left(384)); });
}

uint16_t ECF_Daruma_DarumaFramework::FechaCupom(uint16_t porta, const QString& ajuste, const QString&, const QString& mensagem,
                                                QString& r) {
    r.clear();
    AbrePorta(porta);
    const QString texto = mensagem.toUpper().left(384);
    QString ignorado;
    if (const uint16_t resultado = IniciaFechamentoCupom(porta, ajuste, ignorado); resultado != 0) return resultado;
    // Cash pays the total after the discount or surcharge, so the printed change is right.
    QString subtotal;
    if (SubTotal(porta, subtotal) != 0) return 12;
    if (EfetuaFormaPagamento(porta, QStringLiteral("DINHEIRO"), subtotal, ignorado) != 0) return 12;
    return analisado([&](BibliotecaDarumaFramework& b) {
        return b.iCFEncerrar_ECF_Daruma(QStringLiteral("0"), texto.isEmpty() ? QStringLiteral(".") : texto);
    });
}

int ECF_Daruma_DarumaFramework::AbreCupomMostraErro(const QString&) {
    QString r;
    return AbreCupom(0, QString(), QString(), QString(), r) == 0 ? 1 : 10;
}

int ECF_Daruma_DarumaFramework::FechaCupomConferido(const QString&, const QString& mensagem) {
    QString r;
    // A coupon the printer still holds open is never stored as closed.
    return FechaCupom(0, QStringLiteral("0,00"), QStringLiteral("0,00"), mensagem, r) == 0 ? 1 : 12;
}

uint16_t ECF_Daruma_DarumaFramework::DocumentoAberto(uint16_t porta, bool& aberto) {
    aberto = false;
    if (!AbrePorta(porta)) return 10;
    BibliotecaDarumaFramework* b = bibliotecaDarumaFramework();
    QByteArray texto = BufferSentinela(2);
    // Preset to what no state is: a framework that writes nothing leaves no "nothing open".
    int estado = -1, resultado = -6;
    if (b) {
        try {
            resultado = b->rCFVerificarStatus_ECF_Daruma(texto, estado);
        } catch (...) {
            resultado = 0;
        }
    }
    UltimoResultadoDLL = resultado;
    // A state the printer did not give is no "nothing open": the text a digit, the number the same.
    const std::optional<int64_t> lido = NumeroExato(TextoSentinela(texto), 1);
    if (resultado != 1 || !lido || *lido != estado || estado < 0 || estado > 3) return 12;
    aberto = estado >= 1;
    return 0;
}

uint16_t ECF_Daruma_DarumaFramework::CupomFiscalAberto(uint16_t porta, bool& aberto) { return DocumentoAberto(porta, aberto); }

// --- Day and readings ---------------------------------------------------------------------------

uint16_t ECF_Daruma_DarumaFramework::ReducaoZ(uint16_t porta, QString& r) {
    r.clear();
    AbrePorta(porta);
    return analisado([](BibliotecaDarumaFramework& b) { return b.iReducaoZ_ECF_Daruma(QStringLiteral(" "), QStringLiteral(" ")); });
}

uint16_t ECF_Daruma_DarumaFramework::LeituraX(uint16_t porta, QString& r) {
    r.clear();
    AbrePorta(porta);
    return analisado([](BibliotecaDarumaFramework& b) { return b.iLeituraX_ECF_Daruma(); });
}

uint16_t ECF_Daruma_DarumaFramework::LeituraXSerial(uint16_t porta, QString& r, QStringList& linhas) {
    r.clear();
    linhas.clear();
    AbrePorta(porta);
    const QString arquivo = caminho(QDir::currentPath(), "LeituraX.ser");
    QFile::remove(arquivo);
    if (analisado([](BibliotecaDarumaFramework& b) { return b.rLeituraX_ECF_Daruma(); }) != 0) return 12;
    return CarregueArquivoTexto(arquivo, linhas) ? 0 : 12;
}

uint16_t ECF_Daruma_DarumaFramework::DadosUltimaReducao(uint16_t porta, DadosUltimaReducaoECF& d) {
    d = {};
    AbrePorta(porta);
    graveChave(QStringLiteral("ECF\\CaracterSeparador"), QStringLiteral(";"));
    QByteArray buffer = BufferSentinela(1500);
    if (chame([&](BibliotecaDarumaFramework& b) { return b.rRetornarDadosReducaoZ_ECF_Daruma(buffer); }) != 1) return 12;
    const QStringList f = TextoSentinela(buffer).value_or(QString()).split(';');
    int64_t n[31] = {};
    // Its 31 fields, the date first: another answer left in the buffer is none.
    if (f.size() != 31 || (!QDate::fromString(f[0].trimmed().left(8), "ddMMyyyy").isValid() && f[0].trimmed() != "00000000"))
        return 12;
    for (int i : {1, 3, 4, 5, 6, 7, 8, 27, 30})
        // A field that is no number makes the whole answer unread.
        if (!numeroLayerDFW(f[i], n[i])) return 12;
    bool lidos = true;
    const auto centavos = [&](int64_t c) {
        const std::optional<Valor> v = ValorDeCentavos(c);
        lidos = lidos && v;
        return v.value_or(Valor());
    };
    d.GrandeTotal = centavos(n[1]);
    d.Cancelamentos = centavos(n[5] + n[6]);
    d.Descontos = centavos(n[3] + n[4]);
    d.Tributos = f[9];
    d.COO = int32_t(n[30]);
    const QDate data = QDate::fromString(f[0].trimmed().left(8), "ddMMyyyy");
    d.DataMovimento = data.isValid() ? data.toString("dd/MM/yyyy") : QString();
    d.Acrescimo = centavos(n[7] + n[8]);
    d.ContadorMFD = int32_t(n[27]);
    if (!lidos) {
        d = {};
        return 12;
    }
    return 0;
}

uint16_t ECF_Daruma_DarumaFramework::DataHoraReducao(uint16_t porta, QString& r) {
    return LeVariavel(porta, QStringLiteral("DATAULTREDUCAO"), r);
}

uint16_t ECF_Daruma_DarumaFramework::NumeroSerie(uint16_t porta, QString& r) { return LeVariavel(porta, QStringLiteral("00"), r); }

uint16_t ECF_Daruma_DarumaFramework::LeVariavel(uint16_t porta, const QString& variavel, QString& r) {
    r.clear();
    AbrePorta(porta);
    const QString nome = variavel.trimmed().toUpper();
    if (nome == "00") {
        const auto t = informacao(QStringLiteral("78"), 21);
        if (!t) return 12;
        r = t->trimmed();
        return 0;
    }
    if (nome == "DATA" || nome == "HORA") {
        const auto t = informacao(QStringLiteral("66"), 14);
        if (!t) return 12;
        if (nome == "DATA") {
            const QDate d = QDate::fromString(t->left(8), "ddMMyyyy");
            if (!d.isValid()) return 12;
            r = d.toString("dd/MM/yyyy");
            return 0;
        }
        const QString h = t->mid(8).trimmed();
        int64_t hh = 0, mm = 0;
        if (h.size() < 4 || !numeroLayerDFW(h.left(2), hh) || !numeroLayerDFW(h.mid(2, 2), mm)) return 12;
        const QTime agora = relogio().agora().time();
        r = QStringLiteral("%1:%2").arg(IntToStrZeros(2, hh > 23 ? agora.hour() : hh), IntToStrZeros(2, mm > 59 ? agora.minute() : mm));
        return 0;
    }
    if (nome == "DATAULTREDUCAO") {
        const auto t = informacao(QStringLiteral("154"), 14);
        if (!t) return 12;
        if (t->left(8) == "00000000") return 0;
        const QDate d = QDate::fromString(t->left(8), "ddMMyyyy");
        if (!d.isValid()) return 12;
        r = d.toString("dd/MM/yyyy");
        return 0;
    }
    if (nome == "NUMERO_CAIXA") {
        const auto t = informacao(QStringLiteral("107"), 3);
        int64_t n = 0;
        if (!t || !numeroLayerDFW(*t, n)) return 12;
        r = QString::number(n);
        return 0;
    }
    return 0;
}

uint16_t ECF_Daruma_DarumaFramework::DataMovimento(uint16_t, QString& r) {
    r.clear();
    const auto t = informacao(QStringLiteral("171"), 8);
    if (!t) return 12;
    const QDate d = QDate::fromString(t->trimmed().left(8), "ddMMyyyy");
    if (!d.isValid()) return 12;
    r = d.toString("dd/MM/yyyy");
    return 0;
}

uint16_t ECF_Daruma_DarumaFramework::NumeroReducoes(uint16_t, int32_t& n) {
    n = -1;
    const std::optional<int64_t> c = NumeroExato(informacao(QStringLiteral("24"), 4), 4);
    if (!c || *c < 1) return 12;
    n = int32_t(*c);
    return 0;
}

uint16_t ECF_Daruma_DarumaFramework::GrandeTotal(Valor& total) {
    total = {};
    const std::optional<Valor> v = CentavosExatos(informacao(QStringLiteral("1"), 18), 18);
    if (!v) return 12;
    total = *v;
    return 0;
}

uint16_t ECF_Daruma_DarumaFramework::LeituraMemoriaFiscalData(uint16_t porta, const QString& inicial, const QString& final_,
                                                              QChar tipo, QString& r) {
    r.clear();
    AbrePorta(porta);
    const QDate de = dataLayerDFW(inicial), ate = dataLayerDFW(final_);
    if (!de.isValid() || !ate.isValid()) return 12;
    graveChave(QStringLiteral("ECF\\LMFCompleta"), tipo.toLower() == 'c' ? "1" : "0");
    return analisado([&](BibliotecaDarumaFramework& b) { return b.iMFLer_ECF_Daruma(de.toString("ddMMyyyy"), ate.toString("ddMMyyyy")); });
}

uint16_t ECF_Daruma_DarumaFramework::LeituraMemoriaFiscalReducao(uint16_t porta, const QString& inicial, const QString& final_,
                                                                 QChar tipo, QString& r) {
    r.clear();
    AbrePorta(porta);
    int64_t de = 0, ate = 0;
    if (!numeroLayerDFW(inicial, de) || !numeroLayerDFW(final_, ate) || de > 999999 || ate > 999999) return 12;
    graveChave(QStringLiteral("ECF\\LMFCompleta"), tipo.toLower() == 'c' ? "1" : "0");
    return analisado([&](BibliotecaDarumaFramework& b) { return b.iMFLer_ECF_Daruma(IntToStrZeros(6, de), IntToStrZeros(6, ate)); });
}

uint16_t ECF_Daruma_DarumaFramework::arquivo(const QString& nome, const std::function<int(BibliotecaDarumaFramework&)>& chamada,
                                             const QString& exibido) {
    const QString pasta = pastaArquivos();
    // An earlier file of that name is never signed and offered as this one's.
    if (!pasta.isEmpty() && !ApagueRetornoAnterior(caminho(pasta, nome))) return 12;
    if (analisado(chamada) != 0) return 12;
    if (pasta.isEmpty()) return 12;
    return EntregueArquivoFiscal(caminho(pasta, nome), exibido);
}

uint16_t ECF_Daruma_DarumaFramework::LeituraMemoriaFiscalSerialData(uint16_t porta, const QString& inicial,
                                                                    const QString& final_, QChar tipo, QString& r,
                                                                    QStringList&) {
    r.clear();
    AbrePorta(porta);
    const QDate de = dataLayerDFW(inicial), ate = dataLayerDFW(final_);
    if (!de.isValid() || !ate.isValid()) return 12;
    graveChave(QStringLiteral("ECF\\LMFCompleta"), tipo.toLower() == 'c' ? "1" : "0");
    return arquivo(QStringLiteral("RETORNO.TXT"), [&](BibliotecaDarumaFramework& b) {
        return b.iMFLerSerial_ECF_Daruma(de.toString("dd/MM/yy"), ate.toString("dd/MM/yy"));
    }, QStringLiteral("LEITURAMFISCAL_DATA"));
}

uint16_t ECF_Daruma_DarumaFramework::LeituraMemoriaFiscalSerialReducao(uint16_t porta, const QString& inicial,
                                                                       const QString& final_, QChar tipo, QString& r,
                                                                       QStringList& linhas) {
    r.clear();
    linhas.clear();
    AbrePorta(porta);
    int64_t de = 0, ate = 0;
    if (!numeroLayerDFW(inicial, de) || !numeroLayerDFW(final_, ate) || de > 999999 || ate > 999999) return 12;
    graveChave(QStringLiteral("ECF\\LMFCompleta"), tipo.toLower() == 'c' ? "1" : "0");
    const uint16_t resultado = arquivo(QStringLiteral("RETORNO.TXT"), [&](BibliotecaDarumaFramework& b) {
        return b.iMFLerSerial_ECF_Daruma(IntToStrZeros(6, de), IntToStrZeros(6, ate));
    }, QStringLiteral("LEITURAMFISCAL_REDUCAO"));
    if (resultado == 0) CarregueArquivoTexto(caminho(pastaArquivos(), "RETORNO.TXT"), linhas);
    return resultado;
}

// A reading's range as the library takes it: dates in the given form (tipo 1), else counters of at
// most six digits.
static bool faixaMFD(const QString& inicial, const QString& final_, uint16_t tipo, const QString& formato, QString& de,
                     QString& ate) {
    if (tipo == 1) {
        const QDate d1 = dataLayerDFW(inicial), d2 = dataLayerDFW(final_);
        if (!d1.isValid() || !d2.isValid()) return false;
        de = d1.toString(formato);
        ate = d2.toString(formato);
        return true;
    }
    int64_t c1 = 0, c2 = 0;
    if (!numeroLayerDFW(inicial, c1) || !numeroLayerDFW(final_, c2) || c1 > 999999 || c2 > 999999) return false;
    de = IntToStrZeros(6, c1);
    ate = IntToStrZeros(6, c2);
    return true;
}

uint16_t ECF_Daruma_DarumaFramework::EspelhoMFD(uint16_t porta, const QString& inicial, const QString& final_, uint16_t tipo,
                                                QString& r) {
    r.clear();
    AbrePorta(porta);
    QString de, ate;
    if (!faixaMFD(inicial, final_, tipo, QStringLiteral("ddMMyy"), de, ate)) return 12;
    const QString modo = tipo == 1 ? QStringLiteral("1") : QStringLiteral("2");
    return arquivo(QStringLiteral("Espelho_MFD.txt"),
                   [&](BibliotecaDarumaFramework& b) { return b.rGerarEspelhoMFD_ECF_Daruma(modo, de, ate); },
                   QStringLiteral("EspelhoMFD"));
}

uint16_t ECF_Daruma_DarumaFramework::ArquivoBinarioMFD(uint16_t porta, const QString& inicial, const QString& final_,
                                                       uint16_t tipo, QString& r) {
    r.clear();
    AbrePorta(porta);
    QString de, ate;
    if (!faixaMFD(inicial, final_, tipo, QStringLiteral("ddMMyyyy"), de, ate)) return 12;
    const QString modo = tipo == 1 ? QStringLiteral("DATAM") : QStringLiteral("COO");
    return arquivo(QStringLiteral("ArquivoBinarioMFD.mfd"), [&](BibliotecaDarumaFramework& b) {
        return b.rEfetuarDownloadMFD_ECF_Daruma(modo, de, ate, QStringLiteral("ArquivoBinarioMFD.mfd"));
    }, QString::fromUtf8("Arquivo Binário da MFD"));
}

uint16_t ECF_Daruma_DarumaFramework::ArquivoBinarioMF(uint16_t porta, const QString&, const QString&, QString& r) {
    r.clear();
    AbrePorta(porta);
    return arquivo(QStringLiteral("ArquivoBinarioMF.mf"), [](BibliotecaDarumaFramework& b) {
        return b.rEfetuarDownloadMF_ECF_Daruma(QStringLiteral("ArquivoBinarioMF.mf"));
    }, QString::fromUtf8("Arquivo Binário da MF"));
}

uint16_t ECF_Daruma_DarumaFramework::ArquivoMFAto1704(uint16_t porta, const QString& inicial, const QString& final_, QString& r) {
    r.clear();
    AbrePorta(porta);
    const QDate de = dataLayerDFW(inicial), ate = dataLayerDFW(final_);
    if (!de.isValid() || !ate.isValid()) return 12;
    return arquivo(QStringLiteral("ATO_MF_DATA.TXT"), [&](BibliotecaDarumaFramework& b) {
        return b.rGerarRelatorio_ECF_Daruma(QStringLiteral("MF"), QStringLiteral("DATA"), de.toString("ddMMyyyy"), ate.toString("ddMMyyyy"));
    }, QString::fromUtf8("Arquivo Eletrônico da MF AC1704"));
}

// --- Reports, vouchers and non-fiscal documents -------------------------------------------------

uint16_t ECF_Daruma_DarumaFramework::RelatorioGerencial(uint16_t porta, const QString& texto, QString& r) {
    r.clear();
    const QString t = texto.trimmed();
    if (t.isEmpty()) return 11;
    AbrePorta(porta);
    if (analisado([](BibliotecaDarumaFramework& b) { return b.iRGAbrirPadrao_ECF_Daruma(); }) != 0) return 12;
    for (qsizetype i = 0; i < t.size(); i += 619)
        if (analisado([&](BibliotecaDarumaFramework& b) { return b.iRGImprimirTexto_ECF_Daruma(t.mid(i, 619)); }) != 0) return 12;
    return 0;
}

uint16_t ECF_Daruma_DarumaFramework::FechaRelatorioGerencial(uint16_t porta, QString& r) {
    r.clear();
    AbrePorta(porta);
    return chame([](BibliotecaDarumaFramework& b) { return b.iRGFechar_ECF_Daruma(); }) == 1 ? 1 : 12;
}

void ECF_Daruma_DarumaFramework::imprimaCodigoBarras(const QString& digitos) {
    const QString codigo = ReturnSoDigitos(digitos).rightJustified(14, '0');
    if (BibliotecaDarumaFramework* b = bibliotecaDarumaFramework()) {
        try {
            UltimoResultadoDLL = b->iImprimirCodigoBarras_ECF_Daruma("6", "2", "100", "0", codigo, "h", codigo);
        } catch (...) {
        }
    }
}

uint16_t ECF_Daruma_DarumaFramework::ImprimaRelatorioGerencial(uint16_t porta, const QStringList& linhas, int n, QString& r) {
    r.clear();
    AbrePorta(porta);
    QCoreApplication::processEvents();
    const bool guilhotina = frmMain().ImpressoraComGuilhotina;
    for (int copia = 0; copia < qMax(n, 1); ++copia) {
        if (analisado([](BibliotecaDarumaFramework& b) { return b.iRGAbrirPadrao_ECF_Daruma(); }) != 0) return 12;
        for (const QString& bruta : linhas) {
            const QString linha = bruta.leftJustified(56, ' ', true);
            if (linha.startsWith("@DELAY")) camada::Pausa(2000);
            else if (linha.startsWith("@CDB")) imprimaCodigoBarras(linha.mid(4));
            else if (linha.startsWith("@CORTE")) {
                if (guilhotina) chame([](BibliotecaDarumaFramework& b) { return b.eAcionarGuilhotina_ECF_Daruma(QStringLiteral("1")); });
                else camada::Pausa(2000);
            } else if (analisado([&](BibliotecaDarumaFramework& b) { return b.iRGImprimirTexto_ECF_Daruma(linha); }) != 0) {
                return 12;
            }
            QCoreApplication::processEvents();
        }
        QString ignorado;
        if (FechaRelatorioGerencial(porta, ignorado) != 1) return 12;
    }
    return 0;
}

uint16_t ECF_Daruma_DarumaFramework::blocos(const QStringList& todas, bool vinculado, bool guilhotina) {
    QString ignorado;
    qsizetype i = 0;
    while (i < todas.size()) {
        QString bloco;
        bool corte = false;
        while (i < todas.size() && (vinculado ? bloco.size() < 540 : bloco.size() <= 540)) {
            const QString linha = todas[i++];
            if (linha.startsWith("@CORTE")) {
                corte = true;
                break;
            }
            bloco += linha.leftJustified(48, ' ', true);
        }
        if (!bloco.isEmpty()) {
            if (vinculado) {
                if (const uint16_t resultado = UsaComprovanteNaoFiscalVinculado(0, bloco, ignorado); resultado != 0) {
                    MostreMensagem(QStringLiteral("DARUMA: Erro ao imprimir linhas do comprovante!"));
                    return resultado;
                }
            } else if (analisado([&](BibliotecaDarumaFramework& b) { return b.iRGImprimirTexto_ECF_Daruma(bloco); }) != 0) {
                return 12;
            }
        }
        if (corte) {
            if (guilhotina) chame([](BibliotecaDarumaFramework& b) { return b.eAcionarGuilhotina_ECF_Daruma(QStringLiteral("1")); });
            else camada::Pausa(2000);
        }
        QCoreApplication::processEvents();
    }
    return 0;
}

uint16_t ECF_Daruma_DarumaFramework::ImprimeRelatorioGerencialNomeado(uint16_t porta, const QString& titulo,
                                                                      const QStringList& linhas, int n, QString& r) {
    r.clear();
    AbrePorta(porta);
    const QStringList todas = copiasDFW(linhas, qMax(n, 1));
    const int indice = ECF_IndiceRelatorioGerencial(titulo);
    if (analisado([&](BibliotecaDarumaFramework& b) { return b.iRGAbrirIndice_ECF_Daruma(indice); }) != 0) return 12;
    if (blocos(todas, false, frmMain().ImpressoraComGuilhotina) != 0) return 12;
    QString ignorado;
    return FechaRelatorioGerencial(porta, ignorado) == 1 ? 0 : 12;
}

uint16_t ECF_Daruma_DarumaFramework::AbreComprovanteNaoFiscalVinculado(uint16_t porta, const QString&, int coo, QString& r) {
    r.clear();
    AbrePorta(porta);
    return analisado([&](BibliotecaDarumaFramework& b) {
        return b.iCCDAbrirSimplificado_ECF_Daruma(UltimaFormaPagamento, QStringLiteral("1"), QString::number(coo), dinheiroDFW(UltimoValorPagamento));
    });
}

uint16_t ECF_Daruma_DarumaFramework::UsaComprovanteNaoFiscalVinculado(uint16_t porta, const QString& texto, QString& r) {
    r.clear();
    AbrePorta(porta);
    return analisado([&](BibliotecaDarumaFramework& b) { return b.iCCDImprimirTexto_ECF_Daruma(texto); });
}

uint16_t ECF_Daruma_DarumaFramework::FechaComprovanteNaoFiscalVinculado(uint16_t porta, QString& r) {
    r.clear();
    AbrePorta(porta);
    // Five tries a second apart: a bounded wait for a printer still printing the voucher.
    BibliotecaDarumaFramework* b = bibliotecaDarumaFramework();
    int resultado = -6;
    for (int tentativa = 1; b && tentativa <= 5; ++tentativa) {
        try {
            resultado = b->iCCDFechar_ECF_Daruma();
        } catch (...) {
            resultado = 0;
        }
        if (resultado == 1) return 0;
        if (tentativa < 5) camada::Pausa(1000);
    }
    UltimoResultadoDLL = AnalisaRetorno(resultado);
    return UltimoResultadoDLL == 1 ? 0 : 12;
}

uint16_t ECF_Daruma_DarumaFramework::ImprimaComprovanteNaoFiscal(uint16_t porta, int coo, const QString&,
                                                                 const QStringList& linhas, int n, QString& r) {
    r.clear();
    AbrePorta(porta);
    QCoreApplication::processEvents();
    if (linhas.size() > 300) return ImprimaRelatorioGerencial(porta, linhas, n, r);
    const QStringList todas = copiasDFW(linhas, qMax(n, 1));
    const bool guilhotina = frmMain().ImpressoraComGuilhotina;
    QString ignorado;
    if (AbreComprovanteNaoFiscalVinculado(porta, QString(), coo, ignorado) != 0) {
        MostreMensagem(QStringLiteral("DARUMA: Erro ao abrir comprovante!"));
        return 12;
    }
    if (const uint16_t resultado = blocos(todas, true, guilhotina); resultado != 0) return resultado;
    return FechaComprovanteNaoFiscalVinculado(porta, r);
}

uint16_t ECF_Daruma_DarumaFramework::SangriaSuprimento(uint16_t, const QString& tipo, const QString& valor, QString& r) {
    r.clear();
    const QString t = tipo.trimmed().toUpper();
    if (t != "SA" && t != "SU") return 0;
    const std::optional<Valor> v = ValorDoTexto(valor);
    if (!v || v->bruto() <= 0) return 12;
    return analisado([&](BibliotecaDarumaFramework& b) {
        return t == "SA" ? b.iSangria_ECF_Daruma(dinheiroDFW(*v), QString()) : b.iSuprimento_ECF_Daruma(dinheiroDFW(*v), QString());
    });
}

uint16_t ECF_Daruma_DarumaFramework::RecebimentoNaoFiscal(uint16_t, int indice, const QString& forma, const QString& valor,
                                                          QString& r) {
    r.clear();
    const std::optional<Valor> v = ValorDoTexto(valor);
    // Two digits: a totalizer past 99 would be another one.
    if (!v || v->bruto() <= 0 || indice < 0 || indice > 99) return 12;
    const QString texto = dinheiroDFW(*v);
    if (analisado([](BibliotecaDarumaFramework& b) { return b.iCNFAbrir_ECF_Daruma(QString(), QString(), QString()); }) != 0) return 12;
    if (analisado([&](BibliotecaDarumaFramework& b) {
            return b.iCNFReceber_ECF_Daruma(IntToStrZeros(2, indice), texto, QStringLiteral("D$"), QStringLiteral("0,00"));
        }) != 0)
        return 12;
    if (analisado([](BibliotecaDarumaFramework& b) { return b.iCNFTotalizarComprovantePadrao_ECF_Daruma(); }) != 0) return 12;
    if (analisado([&](BibliotecaDarumaFramework& b) { return b.iCNFEfetuarPagamentoFormatado_ECF_Daruma(forma, texto); }) != 0) return 12;
    return analisado([](BibliotecaDarumaFramework& b) { return b.iCNFEncerrarPadrao_ECF_Daruma(); });
}

void ECF_Daruma_DarumaFramework::AcionaGaveta(uint16_t) {
    if (BibliotecaDarumaFramework* b = bibliotecaDarumaFramework()) {
        try {
            UltimoResultadoDLL = b->eAbrirGaveta_ECF_Daruma();
        } catch (...) {
        }
    }
}

// --- Identity and counters ----------------------------------------------------------------------

uint16_t ECF_Daruma_DarumaFramework::MarcaModeloTipo(QString& marca, QString& modelo, QString& tipo) {
    marca.clear();
    modelo.clear();
    tipo.clear();
    const auto t = informacao(QStringLiteral("79"), 7);
    const auto m = t ? informacao(QStringLiteral("80"), 20) : std::nullopt;
    const auto o = m ? informacao(QStringLiteral("81"), 20) : std::nullopt;
    if (!o) return 12;
    marca = m->trimmed();
    modelo = o->trimmed();
    tipo = t->trimmed();
    return 0;
}

Valor ECF_Daruma_DarumaFramework::CNPJ() {
    const auto t = informacao(QStringLiteral("90"), 20);
    if (!t) return {};
    const QString digitos = ReturnSoDigitos(*t);
    return CPFCNPJValido(digitos) ? Valor::deInteiro(digitos.toLongLong()) : Valor();
}

uint16_t ECF_Daruma_DarumaFramework::DadosSoftwareBasico(QString& usuario, QString& substituicoes, QString& softwareBasico,
                                                         QChar& memoriaAdicional) {
    usuario.clear();
    substituicoes.clear();
    softwareBasico.clear();
    memoriaAdicional = ' ';
    const auto sb = informacao(QStringLiteral("152"), 14);
    const auto us = sb ? informacao(QStringLiteral("93"), 21) : std::nullopt;
    const auto su = us ? informacao(QStringLiteral("94"), 2) : std::nullopt;
    if (!su) return 12;
    softwareBasico = mascaraDataHoraDFW(*sb).trimmed();
    usuario = mascaraDataHoraDFW(us->trimmed()).trimmed();
    substituicoes = su->trimmed();
    return 0;
}

uint16_t ECF_Daruma_DarumaFramework::VersaoFirmware(QString& r) {
    r.clear();
    const auto t = informacao(QStringLiteral("83"), 6);
    if (!t) return 12;
    r = t->trimmed();
    return 0;
}

uint16_t ECF_Daruma_DarumaFramework::contador(uint16_t porta, const QString& indice, int n, bool positivo, QString& r) {
    r.clear();
    AbrePorta(porta);
    const auto t = informacao(indice, n);
    // A counter that does not fill its width with digits was cut on its way.
    const std::optional<int64_t> valor = NumeroExato(t, n);
    if (!valor || (positivo && *valor <= 0)) return 12;
    r = t->trimmed();
    return 0;
}

uint16_t ECF_Daruma_DarumaFramework::ContadorCupomFiscal(uint16_t porta, QString& r) { return contador(porta, "30", 6, true, r); }
uint16_t ECF_Daruma_DarumaFramework::ContadorOperacoesNaoFiscais(uint16_t porta, QString& r) { return contador(porta, "28", 6, true, r); }
uint16_t ECF_Daruma_DarumaFramework::ContadorComprovantesCredito(uint16_t porta, QString& r) { return contador(porta, "45", 4, false, r); }
uint16_t ECF_Daruma_DarumaFramework::ContadorRelatoriosGerenciais(uint16_t porta, QString& r) { return contador(porta, "33", 6, false, r); }
uint16_t ECF_Daruma_DarumaFramework::ContadorReducoesZ(uint16_t porta, QString& r) { return contador(porta, "24", 4, false, r); }
